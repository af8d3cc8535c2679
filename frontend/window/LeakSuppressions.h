#pragma once

// A sanitizer build of anything that opens the window (the game, its window tests) reports only
// the game's own leaks: the system's graphics, X11, font and sound libraries keep allocations for
// the life of the process, and the suppressions in LeakSuppressions.cpp name them. The window
// calls this before it loads them, which also links those suppressions into every such program,
// and the sanitizer options such a program needs (LeakSuppressions.cpp says why).
struct LeakSuppressions {
    // Keeps the graphics libraries loaded to the end (never unloaded by SDL or Mesa), so a leak
    // report can name them and the suppressions match. Does nothing outside sanitizer builds.
    static void keepGraphicsLibrariesLoaded();
};
