#include "frontend/window/TtfLibrary.h"

// The page links SDL2_ttf (with FreeType) into its wasm, so the glyph atlas calls it directly.
bool TtfLibrary::load(std::string&) {
    return true;
}
