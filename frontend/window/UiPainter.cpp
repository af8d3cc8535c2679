/*
 * Walks the object tree under a canvas and turns its widgets into shapes, sprites and text in the
 * batch. drawCanvas stores the time and canvas size that the caret and cornerRadius read, then
 * drawObject recurses, handing down an offset and an alpha so that a pressed or disabled button
 * affects what lies on it. Widgets are drawn from their four corners, ordered bottom-left,
 * top-left, top-right, bottom-right, which keeps the drawing right on a rotated or world-space
 * plane. Parents are queued before their children, and shadows before the faces they belong to.
 */
#include "frontend/window/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Widgets.h"

using platform::SceneObject;

namespace {

QuadBatch::Corners shifted(const QuadBatch::Corners& c, glm::vec3 by) {
    return {c[0] + by, c[1] + by, c[2] + by, c[3] + by};
}

// A sub-rectangle of a widget's rectangle, from fractions of its size (x, y from bottom-left).
QuadBatch::Corners part(const QuadBatch::Corners& c, glm::vec2 from, glm::vec2 to) {
    // The two edge vectors span the full width and height, so from (0, 0.35) to (1, 0.65) is a
    // full-width band through the middle 30% of the height.
    const glm::vec3 ux = c[3] - c[0], uy = c[1] - c[0];
    auto at = [&](float x, float y) { return c[0] + ux * x + uy * y; };
    return {at(from.x, from.y), at(from.x, to.y), at(to.x, to.y), at(to.x, from.y)};
}

glm::vec4 withAlpha(glm::vec4 c, float a) {
    return {c.x, c.y, c.z, c.w * a};
}
// Factors above 1 lighten, with each channel capped at 1: 0.95 * 1.14 would be 1.083 and becomes
// 1. Alpha is kept.
glm::vec4 scaled(glm::vec4 c, float k) {
    return {glm::min(glm::vec3(c) * k, glm::vec3(1.0f)), c.w};
}
// Moves the colour three quarters of the way to a grey of similar brightness. Pure red has luma
// 0.299, giving a grey of about 0.354 and a result of about (0.52, 0.27, 0.27).
glm::vec4 greyed(glm::vec4 c) {
    const float l = TextPainter::luma(c);
    return {glm::mix(glm::vec3(c), glm::vec3(l * 0.85f + 0.1f), 0.75f), c.w};
}

}  // namespace

float UiPainter::cornerRadius(glm::vec2 size) const {
    // Screen-filling panels (fades, dimmers) stay square; everything else is rounded.
    if (canvasSize_.x > 0.0f && size.x >= canvasSize_.x * 0.95f && size.y >= canvasSize_.y * 0.95f)
        return 0.0f;
    // Taking the shorter side keeps the radius below half of either side: a 100 by 50 widget gets
    // 14.
    return std::min(size.x, size.y) * 0.28f;
}

void UiPainter::drawCanvas(platform::Canvas& canvas, double timeSeconds) {
    time_ = timeSeconds;
    canvasSize_ = canvas.canvasSize();
    drawObject(canvas.object(), glm::vec3(0.0f), 1.0f);
}

void UiPainter::drawObject(SceneObject& o, glm::vec3 offset, float alpha) {
    // An inactive object hides its whole subtree, as does a disabled canvas below. Other disabled
    // components are only treated as absent, so the object's children are still drawn.
    if (o.isDestroyed() || !o.activeSelf()) return;
    if (auto* canvas = o.getComponent<platform::Canvas>(); canvas && !canvas->enabled()) return;
    glm::vec3 childOffset = offset;
    float childAlpha = alpha;
    if (auto* rt = o.getComponent<platform::RectTransform>()) {
        glm::vec3 w[4];
        rt->worldCorners(w);
        const QuadBatch::Corners c = shifted({w[0], w[1], w[2], w[3]}, offset);
        const glm::vec2 size = glm::abs(rt->size());
        auto* image = o.getComponent<platform::Image>();
        if (image && !image->enabled()) image = nullptr;
        auto* button = o.getComponent<platform::Button>();
        if (button && !button->enabled()) button = nullptr;
        auto* label = o.getComponent<platform::Label>();
        if (label && !label->enabled()) label = nullptr;
        auto* field = o.getComponent<platform::InputField>();
        if (field && !field->enabled()) field = nullptr;
        auto* slider = o.getComponent<platform::Slider>();
        if (slider && !slider->enabled()) slider = nullptr;

        if (button) {
            // The button paints its own image as the face, so drawImage must not run for it as
            // well.
            const float drop = drawButton(*button, image, c, size, alpha);
            // c[0] - c[1] points down over the full height, so this moves the children by the
            // face's drop. A pressed button 100 high sinks 5.6 units.
            if (size.y > 0.0f) childOffset += (c[0] - c[1]) * (drop / size.y);
            // The face is greyed by drawButton, while its label and children are faded here
            // instead.
            if (!button->interactable()) childAlpha *= 0.75f;
        } else if (image) {
            drawImage(*image, c, size, alpha);
        }
        if (slider) drawSlider(*slider, c, size, alpha);
        if (field) drawInputField(*field, image != nullptr, label != nullptr, c, size, alpha);
        // The corners already include offset, so only the button's drop is left to add.
        if (label) drawLabel(*label, shifted(c, childOffset - offset), size, childAlpha);
    }
    for (size_t i = 0; i < o.childCount(); ++i) drawObject(o.child(i), childOffset, childAlpha);
}

void UiPainter::drawImage(platform::Image& image, const QuadBatch::Corners& c, glm::vec2 size,
                          float alpha) {
    const glm::vec4 color = withAlpha(image.color(), alpha);
    if (color.w <= 0.003f || size.x <= 0.0f || size.y <= 0.0f) return;
    QuadBatch::Corners area = c;
    glm::vec2 areaSize = size;
    if (image.fillMethod() == platform::ImageFill::Horizontal) {
        // Fills grow from the left, or from the bottom when vertical. The size shrinks with the
        // area: a 200 wide image filled to 0.25 is drawn as 50 wide.
        area = part(c, {0, 0}, {image.fillAmount(), 1});
        areaSize.x *= image.fillAmount();
    } else if (image.fillMethod() == platform::ImageFill::Vertical) {
        area = part(c, {0, 0}, {1, image.fillAmount()});
        areaSize.y *= image.fillAmount();
    }
    // When paint returns false the image falls through to the plain rounded shape.
    if (!image.sprite().empty() && sprites_.paint(batch_, image.sprite(), area, areaSize, color))
        return;
    QuadBatch::Shape s;
    s.size = areaSize;
    // Uses the full size rather than the filled one, so the radius stays the same while a bar
    // fills.
    s.radius = cornerRadius(size);
    // Only nearly opaque, rounded panels with a shorter side over 40 units get the shadow and the
    // lighter top.
    const bool panel = s.radius > 0.0f && color.w > 0.9f && std::min(size.x, size.y) > 40.0f;
    if (panel) {
        // A soft shadow lifts solid panels off what is behind them.
        QuadBatch::Shape shadow = s;
        shadow.softness = std::min(size.x, size.y) * 0.08f;
        shadow.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.22f * color.w);
        batch_.shape(shifted(area, (c[0] - c[1]) * (0.04f)), shadow);
    }
    s.color = color;
    if (panel) s.colorTop = scaled(color, 1.08f);
    batch_.shape(area, s);
}

float UiPainter::drawButton(platform::Button& button, platform::Image* image,
                            const QuadBatch::Corners& c, glm::vec2 size, float alpha) {
    if (size.x <= 0.0f || size.y <= 0.0f) return 0.0f;
    glm::vec4 base = image ? image->color() * button.tint() : button.tint();
    // Greying comes before the inherited alpha is applied and leaves alpha as it was.
    if (!button.interactable()) base = greyed(base);
    base = withAlpha(base, alpha);
    if (base.w <= 0.003f) return 0.0f;
    const bool pressed = button.isPressed() && button.interactable();
    // A button 100 high stands on a lip of 7. Pressing lowers the face by 5.6, which leaves 1.4 of
    // the lip showing.
    const float lip = size.y * 0.07f;
    const float drop = pressed ? lip * 0.8f : 0.0f;
    const glm::vec3 down = (c[0] - c[1]) / size.y;  // one local unit towards the bottom

    QuadBatch::Shape s;
    s.size = size;
    s.radius = cornerRadius(size);
    // Shadow, then the darker lip the face stands on, then the face with a light top and a shine.
    QuadBatch::Shape shadow = s;
    shadow.softness = size.y * 0.09f;
    shadow.color = glm::vec4(0.0f, 0.0f, 0.0f, (pressed ? 0.18f : 0.3f) * base.w);
    batch_.shape(shifted(c, down * (lip + size.y * 0.05f)), shadow);
    QuadBatch::Shape lipShape = s;
    lipShape.color = scaled(base, 0.68f);
    batch_.shape(shifted(c, down * lip), lipShape);
    const QuadBatch::Corners face = shifted(c, down * drop);
    // A known sprite replaces the face and its shine, but still stands on the shadow and lip and
    // still sinks when pressed.
    if (image && !image->sprite().empty() && SpritePainter::knows(image->sprite())) {
        sprites_.paint(batch_, image->sprite(), face, size, base);
        return drop;
    }
    s.color = base;
    s.colorTop = scaled(base, pressed ? 1.0f : 1.14f);
    s.border = size.y * 0.035f;
    s.borderColor = scaled(base, 1.25f);
    batch_.shape(face, s);
    QuadBatch::Shape shine;
    // These fractions must agree with the part drawn below: 0.93 - 0.07 is 0.86 and 0.9 - 0.6 is
    // 0.3.
    shine.size = {size.x * 0.86f, size.y * 0.3f};
    shine.radius = shine.size.y * 0.5f;
    shine.softness = size.y * 0.04f;
    shine.color = glm::vec4(1.0f, 1.0f, 1.0f, (pressed ? 0.08f : 0.16f) * base.w);
    batch_.shape(part(face, {0.07f, 0.6f}, {0.93f, 0.9f}), shine);
    return drop;
}

void UiPainter::drawLabel(platform::Label& label, const QuadBatch::Corners& c, glm::vec2 size,
                          float alpha) {
    const glm::vec4 color = withAlpha(label.color(), alpha);
    if (label.text().empty() || color.w <= 0.003f || label.fontSize() <= 0.0f) return;
    // Layout in atlas pixels, then stretched onto the rectangle.
    const float scale = label.fontSize() / GlyphAtlas::kBasePixels;  // local units per atlas pixel
    // The lower bound keeps the axis divisions below from dividing by zero on a flat rectangle. At
    // a scale of 0.5, a 200 wide label is laid out 400 atlas pixels wide.
    const glm::vec2 box = glm::max(size, glm::vec2(1e-3f)) / scale;
    TextPainter::Frame f;
    f.origin = c[0];
    f.xAxis = (c[3] - c[0]) / box.x;
    f.yAxis = (c[1] - c[0]) / box.y;
    TextPainter::Style style;
    style.color = color;
    style.bold = label.bold() || label.fontSize() >= 40.0f;
    // Passing the box width as the wrap width breaks long text between words.
    text_.drawStyled(batch_, label.text(), label.alignment(), box, box.x, f, style);
}

void UiPainter::drawInputField(platform::InputField& field, bool hasImage, bool hasLabel,
                               const QuadBatch::Corners& c, glm::vec2 size, float alpha) {
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // An image on the same object has already been drawn as the background by drawObject.
    if (!hasImage) {
        QuadBatch::Shape s;
        s.size = size;
        s.radius = std::min(size.x, size.y) * 0.2f;
        s.color = withAlpha(glm::vec4(1.0f), alpha * (field.interactable() ? 1.0f : 0.6f));
        s.border = std::max(2.0f, size.y * 0.05f);
        s.borderColor = withAlpha(field.isFocused() ? glm::vec4(0.2f, 0.55f, 1.0f, 1.0f)
                                                    : glm::vec4(0.7f, 0.72f, 0.78f, 1.0f),
                                  alpha);
        batch_.shape(c, s);
    }
    if (hasLabel) return;  // the field's own label shows the text
    const bool empty = field.text().empty();
    const std::string shown = empty ? field.placeholder() : field.text();
    const float fontSize = size.y * 0.5f;
    const float scale = fontSize / GlyphAtlas::kBasePixels;
    const float pad = size.y * 0.25f;
    // Padding is a quarter of the height on both sides: a 200 by 40 field loses 10 at each end,
    // leaving the text from 0.05 to 0.95 of the width.
    const QuadBatch::Corners inside = part(c, {pad / size.x, 0.0f}, {1.0f - pad / size.x, 1.0f});
    const glm::vec2 box = glm::vec2(size.x - 2.0f * pad, size.y) / scale;
    TextPainter::Frame f;
    f.origin = inside[0];
    f.xAxis = (inside[3] - inside[0]) / box.x;
    f.yAxis = (inside[1] - inside[0]) / box.y;
    TextPainter::Style style;
    style.color = withAlpha(
        empty ? glm::vec4(0.55f, 0.57f, 0.62f, 1.0f) : glm::vec4(0.12f, 0.13f, 0.18f, 1.0f), alpha);
    // The placeholder grey has a luma of about 0.57, which counts as light and would otherwise get
    // a shadow.
    style.shadow = false;
    // The caret shows for the first 0.55 of each second. In an empty focused field it takes the
    // placeholder's place for that time.
    std::string text = shown;
    // A blinking caret while focused.
    if (field.isFocused() && std::fmod(time_, 1.0) < 0.55)
        text = (empty ? std::string() : field.text()) + "|";
    // A wrap width of zero turns word wrapping off.
    text_.drawStyled(batch_, text, platform::TextAlignment::MiddleLeft, box, 0.0f, f, style);
}

void UiPainter::drawSlider(platform::Slider& slider, const QuadBatch::Corners& c, glm::vec2 size,
                           float alpha) {
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const float t = slider.normalizedValue();
    QuadBatch::Shape track;
    track.size = {size.x, size.y * 0.3f};
    track.radius = track.size.y * 0.5f;
    track.color = withAlpha(glm::vec4(0.15f, 0.17f, 0.24f, 0.85f), alpha);
    batch_.shape(part(c, {0.0f, 0.35f}, {1.0f, 0.65f}), track);
    QuadBatch::Shape fill = track;
    // Never narrower than the track is high, so the rounded ends keep their shape at zero. On a
    // 200 by 40 slider that minimum is 12 units, or 0.06 of the width in the part below.
    fill.size.x = std::max(size.x * t, track.size.y);
    fill.color = withAlpha(slider.interactable() ? glm::vec4(0.2f, 0.65f, 1.0f, 1.0f)
                                                 : glm::vec4(0.5f, 0.5f, 0.55f, 1.0f),
                           alpha);
    batch_.shape(part(c, {0.0f, 0.35f}, {std::max(t, track.size.y / size.x), 0.65f}), fill);
    QuadBatch::Shape knob;
    const float k = size.y * 0.9f;
    knob.size = glm::vec2(k);
    knob.radius = k * 0.5f;
    knob.color = withAlpha(glm::vec4(1.0f), alpha);
    knob.border = k * 0.08f;
    knob.borderColor = withAlpha(glm::vec4(0.75f, 0.78f, 0.85f, 1.0f), alpha);
    const float half = k * 0.5f / size.x;
    // Keeps the whole knob inside the slider. At 200 by 40 the knob is 36 wide, so its centre
    // stays between 0.09 and 0.91 and stops short of the ends.
    const float centre = std::clamp(t, half, 1.0f - half);
    batch_.shape(part(c, {centre - half, 0.05f}, {centre + half, 0.95f}), knob);
}
