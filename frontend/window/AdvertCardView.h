#pragma once

#include <glm/glm.hpp>

#include "frontend/window/QuadBatch.h"
#include "frontend/window/TextPainter.h"
#include "platform/Widgets.h"

// The advert stand-in's interstitial, drawn full screen over the game while the service shows
// one: a dimmed screen, a card with the advert's title and text, a close cross and a
// "Continue" button. While it shows it takes every press; a release on either control closes it.
class AdvertCardView {
  public:
    explicit AdvertCardView(TextPainter& text) : text_(text) {}

    bool showing() const;
    // Screen pixels (bottom-left origin); `scale` = pixels per design unit (the window's size
    // against 540 x 960).
    void draw(QuadBatch& batch, glm::vec2 screen, float scale, double nowSeconds);
    // The pointer, while the card shows; true when the card took the event (always, while shown).
    bool pointer(bool press, bool release, glm::vec2 p, glm::vec2 screen, float scale);

    static platform::Rect cardRect(glm::vec2 screen, float scale);
    static platform::Rect closeRect(glm::vec2 screen, float scale);
    static platform::Rect continueRect(glm::vec2 screen, float scale);

  private:
    TextPainter& text_;
    bool pressedControl_ = false;
    bool wasShowing_ = false;
    double shownAt_ = 0.0;
};
