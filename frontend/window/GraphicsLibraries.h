#pragma once

#include <future>

// The OpenGL libraries a window's context needs: the GLX vendor library and Mesa's driver (one
// file that holds all of Mesa's drivers, software and hardware). The driver is a big library
// that takes tens of milliseconds to map and relocate, so the window loads it on a thread while
// SDL starts its video; SDL and GLX then find it loaded and use it as usual.
class GraphicsLibraries {
  public:
    // dlopen()s them with RTLD_NOW | RTLD_GLOBAL | `extraFlags`; what is not there is skipped.
    static void load(int extraFlags);
    // load(0) on a thread of its own; the future is ready once it has finished.
    static std::future<void> loadInBackground();
};
