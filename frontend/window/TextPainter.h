#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "frontend/window/GlyphAtlas.h"
#include "frontend/window/QuadBatch.h"
#include "frontend/window/TextLayout.h"

// Puts laid-out text into a quad batch on a plane of any space: atlas pixel (x, y) of the
// layout lands at origin + x * xAxis + y * yAxis.
class TextPainter {
  public:
    struct Frame {
        glm::vec3 origin{0.0f};
        glm::vec3 xAxis{1.0f, 0.0f, 0.0f};
        glm::vec3 yAxis{0.0f, 1.0f, 0.0f};
    };

    // How legible text is drawn: light text gets a dark outline and a soft shadow under it.
    struct Style {
        glm::vec4 color{1.0f};
        bool bold = false;
        float outlinePixels = -1.0f;  // atlas pixels; < 0 = chosen by the colour
        bool shadow = true;
        // A dark text gets a pale outline too, so it stays apart from busy ground (a key's
        // rim, a lid's grain); a light text always has its dark one.
        bool haloWhenDark = false;
    };

    explicit TextPainter(GlyphAtlas& atlas) : atlas_(atlas) {}

    void draw(QuadBatch& batch, const TextLayout::Block& block, const Frame& frame,
              const QuadBatch::GlyphLook& look);
    // Lays out and draws with the legibility treatment (outline, shadow) of the style.
    void drawStyled(QuadBatch& batch, std::string_view text, platform::TextAlignment alignment,
                    glm::vec2 boxAtlas, float wrapAtlas, const Frame& frame, const Style& style);

    GlyphAtlas& atlas() { return atlas_; }
    static float luma(glm::vec4 c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; }

  private:
    GlyphAtlas& atlas_;
};
