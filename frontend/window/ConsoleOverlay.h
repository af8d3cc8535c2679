#pragma once

#include <glm/glm.hpp>

#include "frontend/window/QuadBatch.h"
#include "frontend/window/TextPainter.h"

// The debug console's overlay (backquote shows and hides it): the recent log lines over the
// top of the screen, warnings yellow and errors red. Asked for before the game switched the
// console on, it says so for a moment instead.
class ConsoleOverlay {
  public:
    explicit ConsoleOverlay(TextPainter& text) : text_(text) {}

    // The backquote key.
    void toggle(double nowSeconds);
    void draw(QuadBatch& batch, glm::vec2 screen, float scale, double nowSeconds);

  private:
    TextPainter& text_;
    double noteUntil_ = -1.0;
};
