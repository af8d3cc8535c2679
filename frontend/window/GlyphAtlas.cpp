#include "frontend/window/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frontend/window/DistanceField.h"

namespace {

// The figures and letters every screen shows.
constexpr std::u32string_view kCommon =
    U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$.,:!?+-%/ ";

std::uint64_t glyphKey(bool bold, char32_t c) {
    return (static_cast<std::uint64_t>(bold) << 32) | c;
}

bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
              std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "it cannot be read";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > (std::streamoff{1} << 30)) {
        error = "it is empty or too big";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "it cannot be read";
        return false;
    }
    return true;
}

}  // namespace

GlyphAtlas::GlyphAtlas(const FontLocator::Fonts& fonts, bool commonLater) {
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf does not start: ") + TTF_GetError());
    ttfStarted_ = true;
    const std::filesystem::path* paths[2] = {&fonts.regular, &fonts.bold};
    for (int i = 0; i < 2; ++i) {
        // Read whole, in one go: the face reads its file in a thousand small pieces otherwise.
        std::string why;
        if (readFile(*paths[i], fontData_[i], why))
            fonts_[i] = TTF_OpenFontRW(
                SDL_RWFromConstMem(fontData_[i].data(), static_cast<int>(fontData_[i].size())), 1,
                kBasePixels);
        if (!fonts_[i]) {
            if (why.empty()) why = TTF_GetError();
            if (fonts_[0]) TTF_CloseFont(fonts_[0]);
            TTF_Quit();
            ttfStarted_ = false;
            throw std::runtime_error("cannot open the font " + paths[i]->string() + ": " + why);
        }
        TTF_SetFontHinting(fonts_[i], TTF_HINTING_LIGHT);
        TTF_SetFontKerning(fonts_[i], 1);
    }
    pixels_.assign(static_cast<size_t>(kTextureSize) * kTextureSize, 0);
    // The common characters now (off the drawing thread when the window makes the atlas while
    // it opens) rather than in the first frame.
    if (!commonLater) rasteriseCommon(static_cast<int>(2 * kCommon.size()));
}

bool GlyphAtlas::rasteriseCommon(int most) {
    for (; most > 0 && commonDone_ < 2 * kCommon.size(); ++commonDone_) {
        const bool bold = commonDone_ >= kCommon.size();
        const char32_t c = kCommon[commonDone_ % kCommon.size()];
        if (glyphs_.count(glyphKey(bold, c)) == 0) {
            glyph(bold, c);
            --most;
        }
    }
    return commonDone_ == 2 * kCommon.size();
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
    for (TTF_Font* f : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

float GlyphAtlas::ascent(bool bold) const {
    return static_cast<float>(TTF_FontAscent(fonts_[bold ? 1 : 0]));
}
float GlyphAtlas::lineSkip(bool bold) const {
    return static_cast<float>(TTF_FontLineSkip(fonts_[bold ? 1 : 0]));
}

float GlyphAtlas::capHeight(bool bold) {
    float& h = capHeight_[bold ? 1 : 0];
    if (h < 0.0f) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(fonts_[bold ? 1 : 0], U'8', &minx, &maxx, &miny, &maxy, &advance) ==
            0)
            h = static_cast<float>(maxy);
        else
            h = ascent(bold) * 0.75f;
    }
    return h;
}

float GlyphAtlas::kerning(bool bold, char32_t left, char32_t right) {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(fonts_[bold ? 1 : 0], left, right));
}

GlyphAtlas::Glyph GlyphAtlas::glyph(bool bold, char32_t c) {
    TTF_Font* font = fonts_[bold ? 1 : 0];
    if (!TTF_GlyphIsProvided32(font, c)) c = U'?';
    const std::uint64_t key = glyphKey(bold, c);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    const Glyph g = rasterise(bold, c);
    glyphs_[key] = g;
    return g;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + 2 > kTextureSize || h + 2 > kTextureSize) return false;
    if (shelfX_ + w + 1 > kTextureSize) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kTextureSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

GlyphAtlas::Glyph GlyphAtlas::rasterise(bool bold, char32_t c) {
    TTF_Font* font = fonts_[bold ? 1 : 0];
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return g;

    // Crop to the covered pixels.
    const int w = surface->w, h = surface->h;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    std::vector<std::uint8_t> alpha(static_cast<size_t>(w) * h);
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) +
            static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t a = static_cast<std::uint8_t>(row[x] >> 24);
            alpha[static_cast<size_t>(y) * w + x] = a;
            if (a > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    if (x1 < 0) return g;  // a blank: advance only

    const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
    std::vector<std::uint8_t> cropped(static_cast<size_t>(cw) * ch);
    for (int y = 0; y < ch; ++y)
        std::copy_n(alpha.begin() + static_cast<long>((y0 + y) * w + x0), cw,
                    cropped.begin() + static_cast<long>(y * cw));
    const DistanceField::Image field = DistanceField::fromCoverage(cropped.data(), cw, ch, kSpread);

    int ax = 0, ay = 0;
    if (!place(field.width, field.height, ax, ay)) {
        // A full atlas starts over; glyphs already handed out keep stale rectangles for a frame.
        glyphs_.clear();
        std::fill(pixels_.begin(), pixels_.end(), 0);
        shelfX_ = shelfY_ = 1;
        shelfHeight_ = 0;
        dirtyTop_ = 0;
        dirtyBottom_ = kTextureSize;
        if (!place(field.width, field.height, ax, ay)) return g;
    }
    for (int y = 0; y < field.height; ++y)
        std::copy_n(field.pixels.begin() + static_cast<long>(y * field.width), field.width,
                    pixels_.begin() + static_cast<long>((ay + y) * kTextureSize + ax));
    dirtyTop_ = std::min(dirtyTop_, ay);
    dirtyBottom_ = std::max(dirtyBottom_, ay + field.height);

    const float ts = static_cast<float>(kTextureSize);
    g.uvMin = {ax / ts, ay / ts};
    g.uvMax = {(ax + field.width) / ts, (ay + field.height) / ts};
    // The surface's top row is the face's ascent above the baseline; x = 0 is the pen.
    g.offset = {static_cast<float>(x0 - kSpread), ascent(bold) - static_cast<float>(y0 - kSpread)};
    g.size = {static_cast<float>(field.width), static_cast<float>(field.height)};
    return g;
}

void GlyphAtlas::upload() {
    if (!texture_) {
        // Made at the first upload: the atlas itself may be built on another thread.
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kTextureSize, kTextureSize, 0, GL_RED,
                     GL_UNSIGNED_BYTE, pixels_.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        dirtyTop_ = kTextureSize;
        dirtyBottom_ = 0;
        return;
    }
    if (dirtyTop_ >= dirtyBottom_) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, kTextureSize, dirtyBottom_ - dirtyTop_, GL_RED,
                    GL_UNSIGNED_BYTE,
                    pixels_.data() + static_cast<size_t>(dirtyTop_) * kTextureSize);
    dirtyTop_ = kTextureSize;
    dirtyBottom_ = 0;
}
