#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Os.h"

namespace engine {

// Opens folders with `xdg-open`, started through posix_spawnp with an argument vector: no
// shell ever reads the path. The program is injectable so tests start a harmless one.
// The game never waits for the child: children that have ended are reaped (without waiting)
// whenever a folder is opened or the count is asked for, and once more as the game closes, so
// no thread outlives the game for them and a finished one is no zombie for long; one still
// running then is left to the system.
class XdgOs : public platform::Os {
  public:
    explicit XdgOs(platform::Log& log, std::string program = "xdg-open");
    ~XdgOs() override;
    XdgOs(const XdgOs&) = delete;
    XdgOs& operator=(const XdgOs&) = delete;

    bool openFolder(const std::filesystem::path& folder) override;

    // Children started that have not ended yet.
    int childrenRunning();

  private:
    void reap();

    platform::Log& log_;
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace engine
