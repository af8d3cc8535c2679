#pragma once

#include <glm/glm.hpp>
#include <string>

#include "frontend/window/QuadBatch.h"
#include "frontend/window/TextPainter.h"

// The game's sprites, painted from shapes and glyphs instead of image files: "dollar" (a gold
// coin), "gem" (a pink jewel), "coin", "star". The image colour tints them (white = as designed).
class SpritePainter {
  public:
    explicit SpritePainter(TextPainter& text) : text_(text) {}

    static bool knows(const std::string& name);
    // Paints the sprite centred in the rectangle given by its corners and size (local units),
    // keeping its aspect. False for an unknown name (nothing drawn).
    bool paint(QuadBatch& batch, const std::string& name, const QuadBatch::Corners& corners,
               glm::vec2 size, glm::vec4 tint);

  private:
    void coin(QuadBatch& batch, const QuadBatch::Corners& square, float side, glm::vec4 tint,
              const char* mark);
    void gem(QuadBatch& batch, const QuadBatch::Corners& square, float side, glm::vec4 tint);
    void star(QuadBatch& batch, const QuadBatch::Corners& square, float side, glm::vec4 tint);
    TextPainter& text_;
};
