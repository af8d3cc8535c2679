#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/AutoplayRegistry.h"
#include "engine/CameraRigRuntime.h"
#include "engine/EngineScreen.h"
#include "engine/EngineTime.h"
#include "engine/InputState.h"
#include "engine/LocalServices.h"
#include "engine/ParticleSystem.h"
#include "engine/PhysicsWorld.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneRuntime.h"
#include "engine/StateSectionRegistry.h"
#include "engine/TweenService.h"
#include "engine/UiSystem.h"
#include "platform/Application.h"

namespace engine {

struct EngineOptions {
    std::filesystem::path saveDir;     // empty: the player's default save folder
    std::filesystem::path contentDir;  // designer data
    std::uint64_t seed = 1;
    bool logToStderr = true;
    double fixedStep = 1.0 / 60.0;  // headless frame length
    // false: saves are committed but not flushed to the disk (balance simulations, whose
    // throw-away saves need no power-cut safety); the game itself keeps durable saves.
    bool durableSaves = true;
    // A player without a save starts in memory until the front end makes the file.
    bool freshSaveFileLater = false;
    bool developerRun = false;  // the developer tools may show
};

// Owns one implementation of every platform kind, installs them, and runs the frame in its
// fixed order. One Engine is current at a time; destroying it uninstalls its services.
class Engine : private platform::Application {
  public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame: time, input snapshot, starts, updates, routines, tweens, end of frame.
    void step(double realDelta);
    void step() { step(options_.fixedStep); }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }
    void runSeconds(double seconds);

    // App moments, as the front end reports them.
    void pause(bool paused);
    void quit();
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }
    // The status the game asked the process to end with (0 unless it stopped on an error).
    int exitCode() const { return exitCode_; }
    // The game asked to start afresh (platform::Application::startAfresh); the host does it
    // between frames. Taking it clears the request.
    bool takeFreshStartRequest() { return std::exchange(freshStartRequested_, false); }
    // Tears every scene object down (persistent ones too), with their routines, tweens and
    // widget presses, and erases the save (but for the switches the request kept): what remains
    // is an engine as it was before the first scene loaded.
    void clearForFreshStart();

    const EngineOptions& options() const { return options_; }
    SceneRuntime& scenes() { return scenes_; }
    EngineTime& time() { return time_; }
    EngineScreen& screen() { return screen_; }
    LocalServices& local() { return local_; }
    RoutineScheduler& routines() { return routines_; }
    TweenService& tweens() { return tweens_; }
    InputState& input() { return input_; }
    PhysicsWorld& physics() { return physics_; }
    UiSystem& ui() { return ui_; }
    CameraRigRuntime& cameraRig() { return cameraRig_; }
    StateSectionRegistry& stateSections() { return stateSections_; }
    AutoplayRegistry& autoplay() { return autoplay_; }

  private:
    EngineOptions options_;
    LocalServices local_;  // first in, last out: everything else may log
    EngineTime time_;
    EngineScreen screen_;
    SceneRuntime scenes_;
    RoutineScheduler routines_{time_};
    TweenService tweens_{time_};
    InputState input_;
    PhysicsWorld physics_;
    UiSystem ui_;
    ParticleSystem particles_;
    CameraRigRuntime cameraRig_;
    StateSectionRegistry stateSections_;
    AutoplayRegistry autoplay_;
    void quit(int exitCode) override {
        quitRequested_ = true;
        if (exitCode_ == 0) exitCode_ = exitCode;
    }
    void startAfresh(KeptSwitches kept) override {
        freshStartRequested_ = true;
        keptSwitches_ = std::move(kept);
    }
    bool developerRun() const override { return options_.developerRun; }

    bool quitRequested_ = false;
    bool freshStartRequested_ = false;
    KeptSwitches keptSwitches_;  // written into the fresh save by clearForFreshStart
    int exitCode_ = 0;
    bool quitDone_ = false;
};

}  // namespace engine
