#include "engine/Engine.h"

#include "platform/Platform.h"

namespace engine {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      local_(LocalServicesOptions{options_.saveDir, options_.contentDir, options_.seed,
                                  options_.logToStderr, options_.freshSaveFileLater}) {
    if (!options_.durableSaves) local_.saveStore().setFlushing(false);
    platform::Services& s = platform::services();
    local_.install(s);
    s.application = this;
    s.scenes = &scenes_;
    s.time = &time_;
    s.screen = &screen_;
    s.routines = &routines_;
    s.tweens = &tweens_;
    s.input = &input_;
    s.physics = &physics_;
    s.ui = &ui_;
    s.cameraRig = &cameraRig_;
    s.stateSections = &stateSections_;
    s.autoplay = &autoplay_;
}

Engine::~Engine() {
    scenes_.clear();
    routines_
        .clear();  // after the scene, whose destroy steps may still stop routines or kill tweens
    tweens_.clear();
    platform::services() = platform::Services{};
}

void Engine::step(double realDelta) {
    time_.advance(realDelta);  // 1. time
    local_.adverts().tick(realDelta);
    input_.snapshot();  // 2. input snapshot, then widget presses and clicks
    ui_.processFrame(input_);
    scenes_.startPending();  // 3. starts
    scenes_.updateAll();     // 4. every-frame steps
    routines_.tick();        // 5. routines, then tweens and delayed calls
    tweens_.tick();
    physics_.updateContacts();  //    then contacts, particles and the camera rig
    particles_.step(time_.deltaTime());
    cameraRig_.step(time_.deltaTime(), time_.unscaledDeltaTime());
    scenes_.endOfFrame();                   // 6. destroys, then a requested scene load
    local_.saveStore().advance(realDelta);  // the frame's saves go to the writer
}

void Engine::clearForFreshStart() {
    scenes_.clear();
    routines_.clear();
    tweens_.clear();
    ui_.reset();
    input_.releaseAll();
    time_.setTimeScale(1.0f);
    // After the teardown, so nothing of the old game is written into the fresh save.
    local_.saveStore().deleteFile();
    for (const auto& [key, on] : std::exchange(keptSwitches_, {}))
        local_.saveStore().saveBool(key, on);
}

void Engine::runSeconds(double seconds) {
    const int frames = static_cast<int>(seconds / options_.fixedStep + 0.5);
    runFrames(frames);
}

void Engine::pause(bool paused) {
    scenes_.broadcastPause(paused);
    // An app in the background may be killed at any moment: what it saved is on disk first.
    local_.saveStore().waitForCommits();
}

void Engine::quit() {
    if (quitDone_) return;
    quitDone_ = true;
    scenes_.broadcastQuit();
    local_.saveStore().waitForCommits();
}

}  // namespace engine
