#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace engine {

// A log any thread may write to; its lines reach the real log (which is the main thread's
// alone) when the main thread delivers them, in the order they were written.
class DeferredLog : public platform::Log {
  public:
    void write(platform::LogLevel level, std::string_view text) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(level, std::string(text));
    }
    void deliverTo(platform::Log& log) {
        std::vector<std::pair<platform::LogLevel, std::string>> lines;
        {
            std::lock_guard lock(mutex_);
            lines.swap(lines_);
        }
        for (const auto& [level, text] : lines) log.write(level, text);
    }

  private:
    std::mutex mutex_;
    std::vector<std::pair<platform::LogLevel, std::string>> lines_;
};

}  // namespace engine
