#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BoundedCapture.h"
#include "engine/ListenerList.h"
#include "platform/Log.h"

namespace spdlog {
class logger;
}

namespace engine {

struct LogLine {
    platform::LogLevel level = platform::LogLevel::Log;
    std::string text;
    std::uint64_t index = 0;  // position in the whole session's log, from 0
};

// The debug log: writes to stderr through spdlog (unless switched off), keeps a capture of
// the recent lines for tests and state dumps, and tells listeners (the debug console).
// Main thread only.
class EngineLog : public platform::Log {
  public:
    using Listener = ListenerList<const LogLine&>::Fn;

    static constexpr std::size_t kDefaultCapacity = 4000;

    explicit EngineLog(bool toStderr = true, std::size_t capacity = kDefaultCapacity);
    ~EngineLog() override;
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;

    void write(platform::LogLevel level, std::string_view text) override;

    // At least the last `capacity` lines (see BoundedCapture), oldest first.
    const std::vector<LogLine>& lines() const { return lines_.items(); }
    void clear() { lines_.clear(); }
    // Lines written in the whole session, including those dropped from the capture.
    std::uint64_t totalWritten() const { return nextIndex_; }
    // The captured lines whose index is at least `firstIndex`.
    std::vector<LogLine> linesSince(std::uint64_t firstIndex) const;
    bool contains(platform::LogLevel level, std::string_view fragment) const;

    int addListener(Listener listener) { return listeners_.add(std::move(listener)); }
    void removeListener(int id) { listeners_.remove(id); }

  private:
    const bool toStderr_;
    BoundedCapture<LogLine> lines_;
    std::uint64_t nextIndex_ = 0;
    std::shared_ptr<spdlog::logger> stderrLogger_;
    ListenerList<const LogLine&> listeners_;
};

}  // namespace engine
