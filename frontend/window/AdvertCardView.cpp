/*
 * Draws the advert card and handles its pointer input, both driven by whether the advert service
 * is showing one. The rectangle functions are the shared layout: draw() paints the controls where
 * pointer() tests them, so both need the same screen size and scale. draw() also notices when a
 * card appears and times its entrance from there, which means it has to run while no card shows as
 * well. Closing goes through the service.
 */
#include "frontend/window/AdvertCardView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Adverts.h"

using platform::Rect;

namespace {

bool advertsInstalled() {
    return platform::services().adverts != nullptr;
}

void label(TextPainter& text, QuadBatch& batch, const std::string& s, Rect r, float fontPx,
           glm::vec4 color, bool bold, platform::TextAlignment align) {
    // Text is laid out in the atlas's base pixels and the frame's axes scale it to the wanted
    // size, so the box is divided by the same factor. At half the base size, the layout box is
    // twice the rectangle.
    const float scale = fontPx / GlyphAtlas::kBasePixels;
    const glm::vec2 box = r.size() / scale;
    TextPainter::Frame f;
    f.origin = glm::vec3(r.x, r.y, 0.0f);
    f.xAxis = glm::vec3(scale, 0.0f, 0.0f);
    f.yAxis = glm::vec3(0.0f, scale, 0.0f);
    TextPainter::Style style;
    style.color = color;
    style.bold = bold;
    text.drawStyled(batch, s, align, box, box.x, f, style);
}

}  // namespace

bool AdvertCardView::showing() const {
    // The service pointer is tested first, so the adverts are asked only when there is a service.
    return advertsInstalled() && platform::adverts().isShowing();
}

Rect AdvertCardView::cardRect(glm::vec2 screen, float scale) {
    // At 540 x 960 and scale 1 the design size wins, 460 x 560 at (40, 200); on a screen small for
    // its scale the fractions keep a margin around the card.
    const float w = std::min(screen.x * 0.86f, 460.0f * scale);
    const float h = std::min(screen.y * 0.62f, 560.0f * scale);
    return {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
}

Rect AdvertCardView::closeRect(glm::vec2 screen, float scale) {
    const Rect card = cardRect(screen, scale);
    const float s = 44.0f * scale;
    // y grows upward, so yMax is the card's top: in the 540 x 960 example the cross starts at
    // (444, 704).
    return {card.xMax() - s - 12.0f * scale, card.yMax() - s - 12.0f * scale, s, s};
}

Rect AdvertCardView::continueRect(glm::vec2 screen, float scale) {
    const Rect card = cardRect(screen, scale);
    const float w = card.width * 0.7f, h = 70.0f * scale;
    return {card.x + (card.width - w) * 0.5f, card.y + 30.0f * scale, w, h};
}

bool AdvertCardView::pointer(bool press, bool release, glm::vec2 p, glm::vec2 screen, float scale) {
    if (!showing()) {
        // Forgets a press that was held when the card went away, so it cannot close the next one.
        pressedControl_ = false;
        return false;
    }
    const bool overControl =
        closeRect(screen, scale).contains(p) || continueRect(screen, scale).contains(p);
    // The press is remembered because a release closes the card only if both happened over a
    // control. The two controls share the flag: pressing one and releasing on the other counts.
    if (press) pressedControl_ = overControl;
    if (release) {
        if (pressedControl_ && overControl) platform::adverts().close();
        pressedControl_ = false;
    }
    return true;
}

void AdvertCardView::draw(QuadBatch& batch, glm::vec2 screen, float scale, double now) {
    const bool show = showing();
    // Only the change from hidden to shown restarts the entrance; later frames keep its start
    // time.
    if (show && !wasShowing_) shownAt_ = now;
    wasShowing_ = show;
    if (!show) return;
    const platform::AdvertCard& card = platform::adverts().card();
    const float t = static_cast<float>(std::clamp((now - shownAt_) / 0.25, 0.0, 1.0));
    // Grows from 0.9 to 1 over a quarter second, fast at first: halfway, t = 0.5 gives 0.9 + 0.1 *
    // 0.75 = 0.975.
    const float pop = 0.9f + 0.1f * (1.0f - (1.0f - t) * (1.0f - t));

    QuadBatch::Shape dim;
    dim.color = glm::vec4(0.02f, 0.03f, 0.08f, 0.72f * t);
    batch.rect({0.0f, 0.0f}, screen, dim);

    Rect r = cardRect(screen, scale);
    const glm::vec2 centre = r.center();
    // Shrinks about the centre, so the card grows in place.
    r = {centre.x - r.width * pop * 0.5f, centre.y - r.height * pop * 0.5f, r.width * pop,
         r.height * pop};
    QuadBatch::Shape shadow;
    shadow.radius = 28.0f * scale;
    shadow.softness = 24.0f * scale;
    shadow.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.45f);
    batch.rect({r.x, r.y - 10.0f * scale}, r.size(), shadow);
    QuadBatch::Shape body;
    body.radius = 28.0f * scale;
    body.color = glm::vec4(0.97f, 0.97f, 1.0f, 1.0f);
    batch.rect(r.min(), r.size(), body);
    // A colourful header band.
    QuadBatch::Shape band = body;
    band.color = glm::vec4(0.45f, 0.3f, 0.95f, 1.0f);
    band.colorTop = glm::vec4(0.95f, 0.35f, 0.65f, 1.0f);
    const float bandH = r.height * 0.42f;
    batch.rect({r.x, r.yMax() - bandH}, {r.width, bandH}, band);
    // The "AD" badge in the corner.
    QuadBatch::Shape badge;
    badge.radius = 13.0f * scale;
    badge.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.25f);
    const platform::Rect badgeRect{r.x + 22 * scale, r.yMax() - 50 * scale, 46 * scale, 26 * scale};
    batch.rect(badgeRect.min(), badgeRect.size(), badge);
    label(text_, batch, "AD", badgeRect, 16.0f * scale, glm::vec4(1.0f), true,
          platform::TextAlignment::MiddleCenter);
    // The title's box stops 50 units below the card's top, where the badge begins.
    label(text_, batch, card.title.empty() ? "A short break" : card.title,
          {r.x + 24 * scale, r.yMax() - bandH, r.width - 48 * scale, bandH - 50 * scale},
          40.0f * scale, glm::vec4(1.0f), true, platform::TextAlignment::MiddleCenter);
    // The text starts 120 units up, which clears the button's top edge at 30 + 70 = 100 once the
    // card is full size.
    label(
        text_, batch, card.text,
        {r.x + 28 * scale, r.y + 120 * scale, r.width - 56 * scale, r.height - bandH - 140 * scale},
        24.0f * scale, glm::vec4(0.2f, 0.22f, 0.3f, 1.0f), false,
        platform::TextAlignment::MiddleCenter);

    // The controls use the full-size card, not the growing one, so they stay where pointer() looks
    // for them from the first frame.
    const Rect close = closeRect(screen, scale);
    QuadBatch::Shape closeShape;
    closeShape.radius = close.width * 0.5f;
    closeShape.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.35f);
    batch.rect(close.min(), close.size(), closeShape);
    label(text_, batch, "X", close, 24.0f * scale, glm::vec4(1.0f), true,
          platform::TextAlignment::MiddleCenter);

    const Rect go = continueRect(screen, scale);
    QuadBatch::Shape lip;
    lip.radius = go.height * 0.5f;
    lip.color = glm::vec4(0.14f, 0.55f, 0.25f, 1.0f);
    // Drawn first and 6 units lower, so a darker edge shows beneath the button.
    batch.rect({go.x, go.y - 6.0f * scale}, go.size(), lip);
    QuadBatch::Shape button = lip;
    button.color = glm::vec4(0.22f, 0.77f, 0.35f, 1.0f);
    button.colorTop = glm::vec4(0.35f, 0.88f, 0.47f, 1.0f);
    batch.rect(go.min(), go.size(), button);
    label(text_, batch, "Continue", go, 30.0f * scale, glm::vec4(1.0f), true,
          platform::TextAlignment::MiddleCenter);
}
