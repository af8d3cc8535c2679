#pragma once

#include <string>

// SDL2_ttf, loaded when the glyph atlas first starts it rather than with the program: it brings
// nine libraries (FreeType, HarfBuzz, GLib and the image and compression libraries they use)
// that would load before `main` and would then slow the graphics driver's load, since the
// loader searches every library already loaded for each of the driver's symbols. The few
// TTF_ functions the game calls are defined in TtfLibrary.cpp and call into the library loaded
// here, so the glyph atlas uses SDL_ttf's own interface unchanged.
class TtfLibrary {
  public:
    // Loads the library (once per process, kept loaded, its libraries kept out of the global
    // symbol scope); false with `error` set when it is not installed or lacks a function.
    static bool load(std::string& error);
};
