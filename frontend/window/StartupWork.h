#pragma once

#include <future>
#include <utility>

// Work of the window's start-up that need not hold the window up (reading the font, opening the
// sound). On the desktop it runs on a thread of its own, named for the thread census; a browser
// page has no threads for it (the page would need special server headers), so there it runs at
// once, on the caller's.
class StartupWork {
  public:
    // How this build runs it: std::launch::async, or deferred for the inline run.
    static std::launch launch();

    // Starts `work` on a thread named `threadName` ("kk-..."); the future holds its result.
    // Inline work has finished when this returns.
    template <class F>
    static auto start(const char* threadName, F&& work) {
        auto future = std::async(launch(), [threadName, work = std::forward<F>(work)]() mutable {
            nameThread(threadName);
            return work();
        });
        if (launch() == std::launch::deferred) future.wait();
        return future;
    }

  private:
    // Names the thread the work runs on (the caller's own keeps its name).
    static void nameThread(const char* name);
};
