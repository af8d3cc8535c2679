#pragma once

#include <deque>
#include <string>

#include "platform/Log.h"
#include "platform/Platform.h"

namespace platform {

struct ConsoleLine {
    LogLevel level = LogLevel::Log;
    std::string text;
};

// The in-game debug console: an overlay of the recent log lines, collected from the
// moment it is initialised.
class DebugConsole {
  public:
    virtual ~DebugConsole() = default;

    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;

    virtual bool isVisible() const = 0;
    // Showing needs an initialised console; hiding always works.
    virtual void setVisible(bool visible) = 0;
    void toggleVisible() { setVisible(!isVisible()); }

    // Oldest first.
    virtual const std::deque<ConsoleLine>& recentLines() const = 0;
};

inline DebugConsole& debugConsole() {
    return *services().debugConsole;
}

}  // namespace platform
