// bake_glyphs: writes the glyph atlas's common characters (their distance-field pixels, metrics
// and the kerning between them) for the two faces, so that a page with one thread shows its
// first picture without rasterising them. The web build runs it on the fonts it ships.
//     bake_glyphs REGULAR.ttf BOLD.ttf OUT
#include <exception>
#include <iostream>
#include <string>

#include "frontend/window/GlyphAtlas.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: bake_glyphs REGULAR.ttf BOLD.ttf OUT\n";
        return 2;
    }
    try {
        GlyphAtlas atlas(FontLocator::Fonts{argv[1], argv[2]});
        std::string error;
        if (!atlas.writeBaked(argv[3], error)) {
            std::cerr << "bake_glyphs: " << error << "\n";
            return 1;
        }
        std::cout << argv[3] << ": " << atlas.glyphCount() << " glyphs\n";
    } catch (const std::exception& e) {
        std::cerr << "bake_glyphs: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
