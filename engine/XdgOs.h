#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/Os.h"

namespace engine {

// Opens folders with `xdg-open`, started through posix_spawnp with an argument vector: no
// shell ever reads the path. The program is injectable so tests start a harmless one.
// The child is reaped by a detached thread, so the game never waits for it and leaves no
// zombie behind.
class XdgOs : public platform::Os {
  public:
    explicit XdgOs(platform::Log& log, std::string program = "xdg-open");

    bool openFolder(const std::filesystem::path& folder) override;

    // Children started and not reaped yet.
    int childrenRunning() const { return *running_; }

  private:
    platform::Log& log_;
    std::string program_;
    std::shared_ptr<std::atomic<int>> running_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace engine
