#include "engine/Engine.h"

#include "platform/Platform.h"

namespace engine {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      local_(LocalServicesOptions{options_.saveDir, options_.contentDir, options_.seed, options_.logToStderr}) {
    platform::Services& s = platform::services();
    local_.install(s);
    s.scenes = &scenes_;
    s.time = &time_;
    s.screen = &screen_;
    s.routines = &routines_;
    s.tweens = &tweens_;
    s.stateSections = &stateSections_;
    s.autoplay = &autoplay_;
}

Engine::~Engine() {
    scenes_.clear();
    routines_.clear();  // after the scene, whose destroy steps may still stop routines or kill tweens
    tweens_.clear();
    platform::services() = platform::Services{};
}

void Engine::step(double realDelta) {
    time_.advance(realDelta);          // 1. time
    local_.adverts().tick(realDelta);
                                       // 2. input snapshot
    scenes_.startPending();            // 3. starts
    scenes_.updateAll();               // 4. every-frame steps
    routines_.tick();                  // 5. routines, then tweens and delayed calls
    tweens_.tick();
    scenes_.endOfFrame();              // 6. destroys, then a requested scene load
}

void Engine::runSeconds(double seconds) {
    const int frames = static_cast<int>(seconds / options_.fixedStep + 0.5);
    runFrames(frames);
}

void Engine::pause(bool paused) { scenes_.broadcastPause(paused); }

void Engine::quit() {
    if (quitDone_) return;
    quitDone_ = true;
    scenes_.broadcastQuit();
}

}  // namespace engine
