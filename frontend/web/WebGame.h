#pragma once

#include <memory>
#include <string>

#include "frontend/headless/LaunchOptions.h"
#include "frontend/window/FrameStats.h"

class GameHost;
class GameWindow;

// The game in a browser page, one frame per call of the page's animation callback: first it
// waits for the save's folder to be read back from the browser's storage, then it boots the
// game and opens the window on the page's canvas, then each call plays one frame as the
// desktop window's interactive loop does. A hidden page is a paused app, and the page's script
// drives the game through dump() and run() as the headless scripts do.
class WebGame {
  public:
    explicit WebGame(LaunchOptions options);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // One call of the page's frame callback.
    void frame();
    // The page was hidden (true) or shown again (false).
    void pageHidden(bool hidden);
    // The state dump as JSON text; an error object while the game is not up.
    std::string dump();
    // Runs script commands (the headless scripts' language, one a line) and answers with
    // {"passed", "failure", "output"} as JSON text.
    std::string run(const std::string& commands);

    // Where the object named `name` is on the canvas, as a player's finger would tap it:
    // {"found", "onScreen", "x", "y"} in drawable pixels from the top left, or why not.
    std::string where(const std::string& name);

    // Frame timing for the benchmark: from now on (again) each frame's work is timed, and ends
    // by waiting for the browser to finish drawing it (a pixel read back), as the desktop's swap
    // waits for Mesa.
    void measureFrames(bool on);
    // The timed frames: {"frames", "meanMs", "p95Ms", "slowestMs", "summary"} as JSON text.
    std::string frameStats() const;

    // Something the game saved is not in the browser's storage yet (not committed to the
    // store's file, or the file not written out).
    bool savePending();

  private:
    enum class Phase { LoadingSave, Playing, Failed };
    void boot();
    void fail(const std::string& why);
    void play();

    LaunchOptions options_;
    Phase phase_ = Phase::LoadingSave;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<GameWindow> window_;
    double lastSeconds_ = -1.0;
    double openedSeconds_ = 0.0;
    bool hidden_ = false;
    bool boardShown_ = false;
    bool measuring_ = false;
    FrameStats stats_;
};
