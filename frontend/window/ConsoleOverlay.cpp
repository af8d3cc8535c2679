/*
 * Shows the debug console's latest lines over the top of the screen, or a short notice when the
 * console is not initialized. toggle() either flips the console's visibility or sets the time
 * until which the notice stays; draw() reads both each frame, so the two calls must be given times
 * from the same clock. Without a console service neither does anything.
 */
#include "frontend/window/ConsoleOverlay.h"

#include <algorithm>
#include <string>

#include "platform/DebugConsole.h"

namespace {

void line(TextPainter& text, QuadBatch& batch, const std::string& s, glm::vec2 at, glm::vec2 size,
          float fontPx, glm::vec4 color) {
    // The frame scales base-size glyphs to fontPx; the box passed below is divided by the same
    // factor to match.
    const float scale = fontPx / GlyphAtlas::kBasePixels;
    TextPainter::Frame f;
    f.origin = glm::vec3(at, 0.0f);
    f.xAxis = glm::vec3(scale, 0.0f, 0.0f);
    f.yAxis = glm::vec3(0.0f, scale, 0.0f);
    TextPainter::Style style;
    style.color = color;
    style.shadow = false;
    style.outlinePixels = 0.0f;
    text.drawStyled(batch, s, platform::TextAlignment::MiddleLeft, size / scale, 0.0f, f, style);
}

}  // namespace

void ConsoleOverlay::toggle(double now) {
    if (!platform::services().debugConsole) return;
    platform::DebugConsole& console = platform::debugConsole();
    if (console.isInitialized())
        console.toggleVisible();
    else
        noteUntil_ = now + 3.0;
}

void ConsoleOverlay::draw(QuadBatch& batch, glm::vec2 screen, float scale, double now) {
    if (!platform::services().debugConsole) return;
    platform::DebugConsole& console = platform::debugConsole();
    const float fontPx = 15.0f * scale;
    const float lineH = fontPx * 1.35f;
    if (!console.isVisible()) {
        if (now < noteUntil_) {
            QuadBatch::Shape s;
            s.radius = 10.0f * scale;
            s.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.7f);
            batch.rect({10.0f * scale, screen.y - 50.0f * scale},
                       {screen.x - 20.0f * scale, 40.0f * scale}, s);
            line(text_, batch, "The debug console is off (the game's configuration turns it on).",
                 {22.0f * scale, screen.y - 50.0f * scale},
                 {screen.x - 44.0f * scale, 40.0f * scale}, fontPx, glm::vec4(1.0f));
        }
        return;
    }
    const float height = screen.y * 0.45f;
    QuadBatch::Shape panel;
    panel.color = glm::vec4(0.02f, 0.03f, 0.06f, 0.82f);
    batch.rect({0.0f, screen.y - height}, {screen.x, height}, panel);
    const auto& lines = console.recentLines();
    const int fit = std::max(1, static_cast<int>((height - 16.0f * scale) / lineH));
    // The size is cast before subtracting, as an unsigned result would wrap when there are fewer
    // lines than fit.
    const int first = std::max(0, static_cast<int>(lines.size()) - fit);
    // y is the bottom edge of a line's box and grows upward, so the oldest line shown starts one
    // line height below the margin and the newest ends up lowest.
    float y = screen.y - 8.0f * scale - lineH;
    for (int i = first; i < static_cast<int>(lines.size()); ++i, y -= lineH) {
        const platform::ConsoleLine& l = lines[static_cast<size_t>(i)];
        glm::vec4 color(0.9f, 0.92f, 0.95f, 1.0f);
        if (l.level == platform::LogLevel::Warning) color = glm::vec4(1.0f, 0.85f, 0.3f, 1.0f);
        if (l.level == platform::LogLevel::Error) color = glm::vec4(1.0f, 0.45f, 0.4f, 1.0f);
        line(text_, batch, l.text, {10.0f * scale, y}, {screen.x - 20.0f * scale, lineH}, fontPx,
             color);
    }
}
