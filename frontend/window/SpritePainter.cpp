/*
 * Draws small icons as stacked rounded shapes, from back to front. paint() rejects unknown names
 * and empty rectangles, cuts the largest centred square out of the target and hands it to one
 * painter. Each painter places its layers with inner() and diamond(), which work on the corner
 * points and so follow any rotation or tilt. One Shape is reused from layer to layer, so a field
 * stays in force until it is set again, and its size must match the corners passed with it.
 */
#include "frontend/window/SpritePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/BuiltInArt.h"

namespace {

// A sub-square of a square, by centre offset and side as fractions of the big side.
QuadBatch::Corners inner(const QuadBatch::Corners& c, glm::vec2 centre, glm::vec2 size) {
    // Corners run bottom-left, top-left, top-right, bottom-right, so these are the full bottom and
    // left edges. An offset of {0.02, -0.05} moves the centre 2 % right and 5 % down.
    const glm::vec3 ux = c[3] - c[0], uy = c[1] - c[0];
    const glm::vec3 mid = (c[0] + c[2]) * 0.5f + ux * centre.x + uy * centre.y;
    const glm::vec3 hx = ux * size.x * 0.5f, hy = uy * size.y * 0.5f;
    return {mid - hx - hy, mid - hx + hy, mid + hx + hy, mid + hx - hy};
}

// The same square turned by 45 degrees about its centre (corners on the axes), for jewels.
QuadBatch::Corners diamond(const QuadBatch::Corners& c, float scaleX, float scaleY) {
    // Half edges, so the new corners fall on the middles of the old sides and the turned square's
    // side is 0.7071 of the original. A scale below 1 squashes it along that axis.
    const glm::vec3 ux = (c[3] - c[0]) * 0.5f * scaleX, uy = (c[1] - c[0]) * 0.5f * scaleY;
    const glm::vec3 mid = (c[0] + c[2]) * 0.5f;
    // bottom-left, top-left, top-right, bottom-right of the turned square
    return {mid - uy, mid - ux, mid + uy, mid + ux};
}

// Multiplies channel by channel, so a white tint leaves the design colours unchanged and the
// tint's alpha fades every layer alike.
glm::vec4 tinted(glm::vec3 rgb, glm::vec4 tint, float alpha = 1.0f) {
    return glm::vec4(rgb * glm::vec3(tint), alpha * tint.w);
}

}  // namespace

bool SpritePainter::knows(const std::string& name) {
    return platform::BuiltInArt::isSprite(name);
}

bool SpritePainter::paint(QuadBatch& batch, const std::string& name, const QuadBatch::Corners& c,
                          glm::vec2 size, glm::vec4 tint) {
    // The size check must come before the divisions below.
    if (!knows(name) || size.x <= 0.0f || size.y <= 0.0f) return false;
    const float side = std::min(size.x, size.y);
    // In a 200 x 100 rectangle the side is 100 and the fractions are 0.5 and 1, which keeps the
    // sprite square.
    const QuadBatch::Corners square = inner(c, {0.0f, 0.0f}, {side / size.x, side / size.y});
    if (name == "dollar")
        coin(batch, square, side, tint, "$");
    else if (name == "coin")
        coin(batch, square, side, tint, "");
    else if (name == "gem")
        gem(batch, square, side, tint);
    else
        star(batch, square, side, tint);
    return true;
}

void SpritePainter::coin(QuadBatch& batch, const QuadBatch::Corners& sq, float side, glm::vec4 tint,
                         const char* mark) {
    QuadBatch::Shape s;
    // A soft shadow, the rim, the face with a light top, a shine.
    s.size = glm::vec2(side);
    // A radius of half the side turns the square into a disc.
    s.radius = side * 0.5f;
    s.softness = side * 0.08f;
    // Takes only the alpha of the tint, so the shadow stays black under any colour.
    s.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.25f * tint.w);
    batch.shape(inner(sq, {0.02f, -0.05f}, glm::vec2(0.96f)), s);
    s.softness = 0.0f;
    s.color = tinted({0.86f, 0.55f, 0.05f}, tint);
    batch.shape(sq, s);
    // The face covers 0.8 of the side, leaving a rim a tenth of the side wide all round.
    s.size = glm::vec2(side * 0.8f);
    s.radius = side * 0.4f;
    s.color = tinted({1.0f, 0.76f, 0.16f}, tint);
    s.colorTop = tinted({1.0f, 0.9f, 0.45f}, tint);
    batch.shape(inner(sq, {0.0f, 0.0f}, glm::vec2(0.8f)), s);
    // Drops the face's top colour, which the shine below would otherwise inherit.
    s.colorTop = glm::vec4(-1.0f);
    if (*mark) {
        TextPainter::Frame f;
        const float base = static_cast<float>(GlyphAtlas::kBasePixels);
        const glm::vec3 ux = (sq[3] - sq[0]) / base, uy = (sq[1] - sq[0]) / base;
        const float scale = 0.62f * GlyphAtlas::kBasePixels / text_.atlas().lineSkip(true);
        f.origin = sq[0];
        f.xAxis = ux * scale;
        f.yAxis = uy * scale;
        TextPainter::Style style;
        style.bold = true;
        style.color = tinted({0.62f, 0.36f, 0.0f}, tint);
        style.shadow = false;
        style.outlinePixels = 0.0f;
        // Divided by the scale so that the box, once scaled, covers the whole square again and the
        // mark is centred on the coin.
        const float box = GlyphAtlas::kBasePixels / scale;
        text_.drawStyled(batch, mark, platform::TextAlignment::MiddleCenter, glm::vec2(box), 0.0f,
                         f, style);
    }
    // These fractions repeat those given to inner() below and must change with them; the radius is
    // half the height, which gives round ends.
    s.size = {side * 0.34f, side * 0.16f};
    s.radius = side * 0.08f;
    s.softness = side * 0.03f;
    s.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.45f * tint.w);
    batch.shape(inner(sq, {-0.14f, 0.24f}, {0.34f, 0.16f}), s);
}

void SpritePainter::gem(QuadBatch& batch, const QuadBatch::Corners& sq, float side,
                        glm::vec4 tint) {
    QuadBatch::Shape s;
    // For a side of 100 this is about 65, the side of the diamond cut from a square of 92.
    const float d = side * 0.7071f * 0.92f;  // side of the turned square that fits
    s.size = glm::vec2(d);
    s.radius = d * 0.12f;
    s.softness = side * 0.07f;
    s.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.25f * tint.w);
    batch.shape(diamond(inner(sq, {0.02f, -0.05f}, glm::vec2(0.92f)), 1.0f, 1.0f), s);
    s.softness = 0.0f;
    s.color = tinted({0.78f, 0.1f, 0.45f}, tint);
    batch.shape(diamond(inner(sq, {0.0f, 0.0f}, glm::vec2(0.92f)), 1.0f, 1.0f), s);
    // Shrinks by the same 0.74 as the corners below, while the corner radius stays that of the
    // outer stone.
    s.size = glm::vec2(d * 0.74f);
    s.color = tinted({1.0f, 0.36f, 0.66f}, tint);
    s.colorTop = tinted({1.0f, 0.66f, 0.84f}, tint);
    batch.shape(diamond(inner(sq, {0.0f, 0.02f}, glm::vec2(0.92f * 0.74f)), 1.0f, 1.0f), s);
    s.colorTop = glm::vec4(-1.0f);
    s.size = {side * 0.22f, side * 0.1f};
    s.radius = side * 0.05f;
    s.softness = side * 0.025f;
    s.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.55f * tint.w);
    batch.shape(inner(sq, {-0.1f, 0.16f}, {0.22f, 0.1f}), s);
}

void SpritePainter::star(QuadBatch& batch, const QuadBatch::Corners& sq, float side,
                         glm::vec4 tint) {
    QuadBatch::Shape s;
    // Two diamonds, one narrowed and one flattened to 0.45, cross to form four points.
    s.size = glm::vec2(side * 0.5f);
    s.radius = side * 0.06f;
    s.color = tinted({1.0f, 0.84f, 0.2f}, tint);
    batch.shape(diamond(inner(sq, {0.0f, 0.0f}, glm::vec2(0.7f)), 0.45f, 1.0f), s);
    batch.shape(diamond(inner(sq, {0.0f, 0.0f}, glm::vec2(0.7f)), 1.0f, 0.45f), s);
    // A pale disc over the crossing, drawn last so that it covers the middle of both diamonds.
    s.size = glm::vec2(side * 0.3f);
    s.radius = side * 0.15f;
    s.color = tinted({1.0f, 0.95f, 0.6f}, tint);
    batch.shape(inner(sq, {0.0f, 0.0f}, glm::vec2(0.3f)), s);
}
