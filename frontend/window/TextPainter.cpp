/*
 * Turns a string into glyph quads on a plane in space. drawStyled lays the text out, derives its
 * shadow and outline from the colour's brightness, then hands the same block to draw, first for
 * the shadow and then for the text. draw maps each glyph's corners through the frame into the
 * batch.
 */
#include "frontend/window/TextPainter.h"

void TextPainter::draw(QuadBatch& batch, const TextLayout::Block& block, const Frame& f,
                       const QuadBatch::GlyphLook& look) {
    for (const TextLayout::LaidGlyph& g : block.glyphs) {
        const glm::vec2 tl = g.topLeft;
        // Layout y points up, so the bottom edge is the top minus the height.
        const glm::vec2 br = tl + glm::vec2(g.glyph.size.x, -g.glyph.size.y);
        auto at = [&](float x, float y) { return f.origin + x * f.xAxis + y * f.yAxis; };
        batch.glyph({at(tl.x, br.y), at(tl.x, tl.y), at(br.x, tl.y), at(br.x, br.y)}, g.glyph.uvMin,
                    g.glyph.uvMax, look);
    }
}

void TextPainter::drawStyled(QuadBatch& batch, std::string_view text,
                             platform::TextAlignment alignment, glm::vec2 boxAtlas, float wrapAtlas,
                             const Frame& frame, const Style& style) {
    if (text.empty() || style.color.w <= 0.003f) return;
    const TextLayout::Block block =
        TextLayout::layout(atlas_, style.bold, text, alignment, boxAtlas, wrapAtlas);
    const bool light = luma(style.color) > 0.55f;
    // Zero or more is taken as given, so 0 turns the outline off; pure red (luma 0.299) counts as
    // dark and gets 4 only with haloWhenDark.
    const float outlinePx = style.outlinePixels >= 0.0f ? style.outlinePixels
                            : light                     ? 2.5f
                            : style.haloWhenDark        ? 4.0f
                                                        : 0.0f;
    const float a = style.color.w;
    if (style.shadow && light) {
        Frame shadow = frame;
        // Offsets follow the frame's axes, so the shadow scales and turns with the text.
        shadow.origin += frame.yAxis * (-0.05f * GlyphAtlas::kBasePixels) +
                         frame.xAxis * (0.02f * GlyphAtlas::kBasePixels);
        QuadBatch::GlyphLook soft;
        soft.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.28f * a);
        soft.softness = 0.09f;
        draw(batch, block, shadow, soft);
    }
    QuadBatch::GlyphLook look;
    look.color = style.color;
    if (outlinePx > 0.0f) {
        look.outline = outlinePx * GlyphAtlas::spreadFraction();
        // Both outline alphas scale with the text's, so they fade together.
        look.outlineColor =
            light ? glm::vec4(glm::vec3(style.color) * 0.12f, 0.55f * a)
                  : glm::vec4(glm::mix(glm::vec3(style.color), glm::vec3(1.0f), 0.85f), 0.95f * a);
    }
    draw(batch, block, frame, look);
}
