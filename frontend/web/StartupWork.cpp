#include "frontend/window/StartupWork.h"

// The page has one thread: the start-up's work runs where it is started, and the page's thread
// keeps its name.
std::launch StartupWork::launch() {
    return std::launch::deferred;
}

void StartupWork::nameThread(const char*) {}
