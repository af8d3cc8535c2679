/*
 * Runs the boot as one asynchronous task that fills host_ and stopped_; get() on its future, in
 * wait(), hands over the result and makes those writes visible to the caller's thread.
 */
#include "frontend/headless/GameBoot.h"

#include <utility>

#include "engine/ThreadCensus.h"
#include "frontend/headless/LaunchTrace.h"
#include "frontend/headless/StopSignals.h"

GameBoot::GameBoot(LaunchOptions options, Settle settle)
    : options_(std::move(options)),
      settle_(std::move(settle)),
      booting_(std::async(std::launch::async, [this] {
          engine::ThreadCensus::name("kk-boot");
          host_ = std::make_unique<GameHost>(options_);
          LaunchTrace::mark("engine-made");
          if (StopSignals::requested()) {
              stopped_ = true;
              return false;
          }
          const bool booted = host_->boot();
          LaunchTrace::mark("game-booted");
          if (booted && settle_ && !StopSignals::requested()) {
              settle_(*host_);
              LaunchTrace::mark("game-settled");
          }
          return booted;
      })) {}

GameBoot::~GameBoot() {
    if (booting_.valid()) booting_.wait();
}

GameHost* GameBoot::wait() {
    if (!waited_) {
        // Set before get(), which may throw and can be called only once: after a failure, a second
        // wait() returns nullptr.
        waited_ = true;
        booted_ = booting_.get();
    }
    return booted_ ? host_.get() : nullptr;
}
