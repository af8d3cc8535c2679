#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace platform {

// The running application, as the game may ask of it.
class Application {
  public:
    virtual ~Application() = default;
    // Ends the session after the current frame; the process reports `exitCode`. A start that
    // cannot go on (wrong designer data) stops this way with its message logged, not a crash.
    virtual void quit(int exitCode) = 0;
    // Erases the player's save and starts the game anew from its first scene, once the current
    // frame has ended: every scene object goes (the persistent ones too), and the fresh game
    // saves as any new game does. The saved switches in `kept` (key, value) are written into
    // the fresh save: the player's choices of how the game sounds and feels are not progress.
    using KeptSwitches = std::vector<std::pair<std::string, bool>>;
    virtual void startAfresh(KeptSwitches kept) = 0;
    // A developer's run (the --developer switch): the developer tools may show.
    virtual bool developerRun() const = 0;
};

inline Application& application() {
    return *services().application;
}

}  // namespace platform
