#pragma once

#include <string>

// The save's folder in the browser: a folder of the page's file system kept in the browser's
// IndexedDB (emscripten's IDBFS). It is read back before the game opens its save, and after each
// frame in which the save's files changed (a committed action) it is written out: at most once a
// frame and never two writes at once; a change made while one is under way goes with the next.
// A browser that refuses the storage (private browsing, no quota) leaves the folder in memory:
// the game plays on and the page says that nothing will be kept.
class WebSaveSync {
  public:
    enum class State { Loading, Loaded, Refused };

    // Mounts the storage on `folder` and starts reading it back.
    static void start(const std::string& folder);
    static State state();
    // Why the browser refused (empty while it did not).
    static std::string refusal();
    // After a frame: writes the folder out when its files changed since the last write began.
    static void afterFrame();
    // Something the game committed is not in the browser's storage yet (a write is under way,
    // or the files changed since the last one began).
    static bool pending();
    // A write is under way.
    static bool writing();
    // Writes finished without an error so far.
    static int writesDone();

  private:
    static std::string fingerprint();
};
