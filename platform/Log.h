#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace platform {

enum class LogLevel { Log, Warning, Error };

// The debug log: three levels, the game's texts passed through unchanged.
class Log {
  public:
    virtual ~Log() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

inline void log(std::string_view text) {
    services().log->write(LogLevel::Log, text);
}
inline void logWarning(std::string_view text) {
    services().log->write(LogLevel::Warning, text);
}
inline void logError(std::string_view text) {
    services().log->write(LogLevel::Error, text);
}

}  // namespace platform
