#pragma once

#include "platform/Platform.h"

namespace platform {

// The running application, as the game may ask of it.
class Application {
  public:
    virtual ~Application() = default;
    // Ends the session after the current frame; the process reports `exitCode`. A start that
    // cannot go on (wrong designer data) stops this way with its message logged, not a crash.
    virtual void quit(int exitCode) = 0;
};

inline Application& application() {
    return *services().application;
}

}  // namespace platform
