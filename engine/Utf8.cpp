#include "engine/Utf8.h"

namespace engine {

namespace {

// Length of the well-formed sequence starting at `i`, 0 when the byte there starts none
// (overlong forms, surrogates and code points above U+10FFFF are ill-formed).
std::size_t sequenceAt(std::string_view t, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > t.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

// How one character of a quoted line is written: control characters (but the tab) as \xHH,
// since a quoted line reaches a terminal, where an escape sequence from a file would retitle,
// recolour or clear it.
void appendVisible(std::string& out, std::string_view character) {
    const auto b = static_cast<unsigned char>(character[0]);
    if (character.size() == 1 && ((b < 0x20 && b != '\t') || b == 0x7F)) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    } else {
        out.append(character);
    }
}

}  // namespace

std::size_t Utf8::firstInvalid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequenceAt(text, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

std::string Utf8::repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequenceAt(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string Utf8::excerpt(std::string_view text, std::size_t limit) {
    // The bound holds for what is written, escapes and replacement characters included.
    std::string out;
    std::string piece;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = sequenceAt(text, i);
        piece.clear();
        appendVisible(piece, n == 0 ? std::string_view("\xEF\xBF\xBD") : text.substr(i, n));
        if (out.size() + piece.size() > limit) break;
        out += piece;
        i += n == 0 ? 1 : n;
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size() - i) + " more bytes)";
    return out;
}

}  // namespace engine
