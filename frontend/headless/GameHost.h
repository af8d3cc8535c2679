#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include "engine/Engine.h"
#include "frontend/headless/LaunchOptions.h"
#include "frontend/headless/StateDump.h"

namespace platform {
class Scenes;
}
namespace engine {
class InputState;
}

// Boots one session of the game on the engine: clears the class-wide state a previous session
// in this process left, registers the scenes, loads build index 0, and runs frames. Both front
// ends and the tests drive the game through it.
class GameHost {
  public:
    using SceneRegistration = std::function<void(platform::Scenes&)>;

    // `registration` empty: the game's own scenes (or, in a build without them, one empty scene).
    explicit GameHost(const LaunchOptions& options, SceneRegistration registration = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Registers the scenes and loads build index 0. False when there is no scene 0 (logged).
    bool boot();

    // One engine step at the fixed step; false (and nothing runs) once the run's frame
    // bound is reached or a stop was requested.
    bool frame();
    // One engine step of the given real length (the window's clock).
    bool frame(double realDelta);
    // Up to `count` frames; false when the bound stopped it early.
    bool frames(long long count);
    // The game has something to show and is not in the middle of starting it: no scene load or
    // start is pending (the board filling, the counters reading the save), and a main camera or
    // a screen canvas is up. Until then a frame would show an empty or half-made board.
    bool readyToShow();
    long long framesRun() const { return framesRun_; }
    bool frameLimitReached() const { return frameLimit_ && framesRun_ >= *frameLimit_; }
    std::optional<long long> frameLimit() const { return frameLimit_; }
    void setFrameLimit(std::optional<long long> limit) { frameLimit_ = limit; }
    // A flag (set from a signal handler, say) that stops every further frame once it is true.
    void setStopFlag(const std::atomic<bool>* flag) { stopFlag_ = flag; }
    bool stopRequested() const { return stopFlag_ && stopFlag_->load(); }

    // The app goes to the background or comes back. An erase the player confirmed in this frame
    // is carried out first, so the pause saves the fresh game and not the one just erased.
    void pause(bool paused);
    // In the background (between pause and resume): the player's input reaches nothing.
    bool paused() const { return paused_; }
    // The app closes: components hear it once (and save, into the save's file even when a
    // fresh one was still to be made); a confirmed erase still waiting for its frame goes first.
    void quit();
    // Makes a fresh save's file now, when LaunchOptions::freshSaveFileLater left it for later.
    void makeFreshSaveFile();
    // What the game's request to start afresh does, between two frames: the scenes go, the
    // save is erased and the game starts again from scene 0.
    void startAfresh();
    // Starts afresh now when the game asked to and no frame has done it yet.
    void startAfreshWhenAsked();

    engine::Engine& engine() { return engine_; }
    // The engine's pointer and keyboard state, where scripts and autoplay feed the player's input.
    engine::InputState& input();
    StateDump& stateDump() { return dump_; }
    const LaunchOptions& options() const { return options_; }

    // The scene registration of this build: the game's, or the empty fallback.
    static SceneRegistration gameScenes();

  private:
    LaunchOptions options_;
    SceneRegistration registration_;
    bool paused_ = false;
    engine::Engine engine_;
    StateDump dump_;
    long long framesRun_ = 0;
    std::optional<long long> frameLimit_;
    const std::atomic<bool>* stopFlag_ = nullptr;
};
