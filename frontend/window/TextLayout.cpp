/*
 * Turns UTF-8 text into glyphs placed inside a box whose y axis points up. layout() decodes the
 * bytes, breaks them into lines, finds the first baseline from the alignment, then moves down line
 * by line and along each line glyph by glyph. Wrapping and alignment both measure with
 * lineWidth(), which adds kerning and advances just as the placing loop does; change one and the
 * other must follow. Nothing is kept between calls.
 */
#include "frontend/window/TextLayout.h"

#include <algorithm>

using platform::TextAlignment;

// Malformed input never fails: it yields '?' in place of the bad bytes. The byte count is a
// sufficient reserve, as each output character uses up at least one byte.
std::u32string TextLayout::decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        // The high bits of the first byte tell how many bytes follow, and each of those adds six
        // bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, extra = 3;
        else {
            out.push_back(U'?');  // a stray continuation byte
            ++i;
            continue;
        }
        // The last byte needed is at i + extra. If it lies past the end, a single '?' stands for
        // the whole tail.
        if (i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(U'?');  // cut short
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'?');
            // Skips only the first byte, so a good character behind it survives: C3 41 gives "?A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

float TextLayout::lineWidth(GlyphAtlas& atlas, bool bold, const std::u32string& line) {
    float w = 0.0f;
    char32_t previous = 0;
    for (char32_t c : line) {
        // Zero marks the start of the line, where there is no pair to kern.
        if (previous) w += atlas.kerning(bold, previous, c);
        w += atlas.glyph(bold, c).advance;
        previous = c;
    }
    return w;
}

std::vector<std::u32string> TextLayout::breakLines(GlyphAtlas& atlas, bool bold,
                                                   const std::u32string& text, float wrapWidth) {
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    auto flushParagraph = [&] {
        // A width of zero or less turns wrapping off. A paragraph that fits is kept untouched,
        // including its leading spaces.
        if (wrapWidth <= 0.0f || lineWidth(atlas, bold, paragraph) <= wrapWidth) {
            lines.push_back(paragraph);
            return;
        }
        std::u32string line;
        size_t i = 0;
        // Runs up to and including size(), so a trailing space still yields its empty last word;
        // after the final word i is size() + 1 and the loop ends.
        while (i <= paragraph.size()) {
            size_t end = paragraph.find(U' ', i);
            if (end == std::u32string::npos) end = paragraph.size();
            const std::u32string word = paragraph.substr(i, end - i);
            const std::u32string candidate = line.empty() ? word : line + U' ' + word;
            // A word wider than the limit gets a line of its own and is not split. With words of
            // 40, spaces of 10 and a limit of 100, two words take 90 and the third wraps.
            if (!line.empty() && lineWidth(atlas, bold, candidate) > wrapWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = end + 1;
        }
        lines.push_back(line);
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flushParagraph();
            paragraph.clear();
        } else if (c != U'\r') {
            paragraph.push_back(c);
        }
    }
    // Runs even for empty text, so there is always at least one line, and a final newline adds an
    // empty one.
    flushParagraph();
    return lines;
}

TextLayout::Block TextLayout::layout(GlyphAtlas& atlas, bool bold, std::string_view utf8,
                                     TextAlignment alignment, glm::vec2 box, float wrapWidth) {
    Block block;
    const std::vector<std::u32string> lines = breakLines(atlas, bold, decodeUtf8(utf8), wrapWidth);
    const int n = static_cast<int>(lines.size());
    block.lines = n;
    const float skip = atlas.lineSkip(bold);
    const float cap = atlas.capHeight(bold);
    const float ascent = atlas.ascent(bold);
    const float descent = skip - ascent;

    // Relies on the enum listing its values row by row, three to a row: 5 gives row 1, column 2.
    const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    float baseline = 0.0f;
    if (row == 0)
        baseline = box.y - ascent;
    else if (row == 1)
        baseline = box.y * 0.5f + (cap + (n - 1) * skip) * 0.5f - cap;
    else
        baseline = descent * 0.6f + (n - 1) * skip;

    // Starts inside out so that the first line replaces both corners.
    block.min = glm::vec2(1e30f);
    block.max = glm::vec2(-1e30f);
    for (int i = 0; i < n; ++i, baseline -= skip) {
        const std::u32string& line = lines[static_cast<size_t>(i)];
        const float width = lineWidth(atlas, bold, line);
        // A line wider than the box sticks out: centred, 120 in 100 starts at -10.
        float pen = column == 0 ? 0.0f : column == 1 ? (box.x - width) * 0.5f : box.x - width;
        block.min = glm::min(block.min, glm::vec2(pen, baseline));
        // The bounds reach from baseline to cap height, so descenders hang below them.
        block.max = glm::max(block.max, glm::vec2(pen + width, baseline + cap));
        char32_t previous = 0;
        for (char32_t c : line) {
            if (previous) pen += atlas.kerning(bold, previous, c);
            const GlyphAtlas::Glyph g = atlas.glyph(bold, c);
            // Glyphs without width, such as a space, are not emitted but still move the pen.
            if (g.size.x > 0.0f)
                block.glyphs.push_back({g, {pen + g.offset.x, baseline + g.offset.y}});
            pen += g.advance;
            previous = c;
        }
    }
    if (n == 0) block.min = block.max = glm::vec2(0.0f);
    return block;
}
