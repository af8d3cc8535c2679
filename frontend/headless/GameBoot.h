#pragma once

#include <functional>
#include <future>
#include <memory>

#include "frontend/headless/GameHost.h"
#include "frontend/headless/LaunchOptions.h"

// Makes the game's host and boots it (the save opened, scene 0 loaded) on a thread of its own,
// so a front end can open its window meanwhile. Nothing else may touch the game until wait()
// has returned; from then on the host belongs to the caller's thread.
class GameBoot {
  public:
    // What a front end has the booted game do on the boot thread before it takes the game (a
    // window: the first frames, until the board is ready to show).
    using Settle = std::function<void(GameHost&)>;

    explicit GameBoot(LaunchOptions options, Settle settle = {});
    // Waits for a boot still running.
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // Waits for the boot: the booted host, or nullptr when the game could not start (the boot
    // logged why) or a stop signal came before it loaded anything. A failure that threw is
    // thrown here, on the caller's thread.
    GameHost* wait();
    // A stop signal came while the save was being opened: nothing was loaded, the run ends.
    bool stopped() const { return stopped_; }

  private:
    LaunchOptions options_;
    Settle settle_;
    std::unique_ptr<GameHost> host_;
    bool booted_ = false;
    bool waited_ = false;
    bool stopped_ = false;
    // Last: the boot thread starts as it is made, once every field it sets is.
    std::future<bool> booting_;
};
