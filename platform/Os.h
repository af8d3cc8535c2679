#pragma once

#include <filesystem>

#include "platform/Platform.h"

namespace platform {

// The operating system around the game.
class Os {
  public:
    virtual ~Os() = default;
    // Opens an existing folder in the system's file browser without waiting for it.
    // False (with a warning) when the folder does not exist or the browser cannot be started.
    virtual bool openFolder(const std::filesystem::path& folder) = 0;
};

inline Os& os() {
    return *services().os;
}

}  // namespace platform
