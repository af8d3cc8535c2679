#pragma once

#include <cstddef>
#include <deque>

#include "engine/EngineLog.h"
#include "platform/DebugConsole.h"

namespace engine {

// The debug console: from initialize() on, keeps the last 200 log lines for the overlay the
// window front end draws while the console is visible.
class RecentLogConsole : public platform::DebugConsole {
  public:
    static constexpr std::size_t kMaxLines = 200;

    explicit RecentLogConsole(EngineLog& log) : log_(log) {}
    ~RecentLogConsole() override;
    RecentLogConsole(const RecentLogConsole&) = delete;
    RecentLogConsole& operator=(const RecentLogConsole&) = delete;

    void initialize() override;
    bool isInitialized() const override { return listener_ != 0; }
    bool isVisible() const override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible && isInitialized(); }
    const std::deque<platform::ConsoleLine>& recentLines() const override { return lines_; }

  private:
    EngineLog& log_;
    int listener_ = 0;
    bool visible_ = false;
    std::deque<platform::ConsoleLine> lines_;
};

}  // namespace engine
