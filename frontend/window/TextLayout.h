#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/window/GlyphAtlas.h"
#include "platform/Widgets.h"

// Lines of glyphs placed in a box, in atlas pixels with y up and the box's bottom-left corner at
// the origin. Text breaks at '\n' and, given a width, between words. Middle alignment centres
// the figures and capitals (not the font's full height), so numbers sit centred on keys.
class TextLayout {
  public:
    struct LaidGlyph {
        GlyphAtlas::Glyph glyph;
        glm::vec2 topLeft{0.0f};
    };
    struct Block {
        std::vector<LaidGlyph> glyphs;
        glm::vec2 min{0.0f},
            max{0.0f};  // bounds of the lines (pen extents, baseline to cap height)
        int lines = 0;
    };

    // boxSize zero places the text round the origin by its alignment (world texts).
    static Block layout(GlyphAtlas& atlas, bool bold, std::string_view utf8,
                        platform::TextAlignment alignment, glm::vec2 boxSize,
                        float wrapWidth = 0.0f);
    // Width of one line of text in atlas pixels (no breaks).
    static float lineWidth(GlyphAtlas& atlas, bool bold, const std::u32string& line);
    static std::u32string decodeUtf8(std::string_view utf8);
    // Breaks text into lines at '\n' and, when wrapWidth > 0, at spaces.
    static std::vector<std::u32string> breakLines(GlyphAtlas& atlas, bool bold,
                                                  const std::u32string& text, float wrapWidth);
};
