/*
 * Turns characters of two font faces into distance-field images packed in one pixel buffer in
 * memory, and mirrors that buffer into a GL texture. glyph() answers from a map; on a miss it
 * rasterises with SDL_ttf, finds room on a shelf and widens the range of dirty rows, which
 * upload() later sends, so glyphs are asked for first and upload() comes before the draw. The
 * atlas can also start from a baked file, and then opens the faces only when something beyond that
 * file needs them. GL is used only by upload() and the destructor.
 */
#include "frontend/window/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frontend/window/DistanceField.h"
#include "platform/Log.h"

namespace {

// The figures and letters every screen shows.
constexpr std::u32string_view kCommon =
    U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$.,:!?+-%/ ";

bool isCommon(char32_t c) {
    return kCommon.find(c) != std::u32string_view::npos;
}

// Packs the pair into one map key: the right character in bits 0 to 20, the left in bits 21 to 41,
// the weight in bit 42. A Unicode code point is at most 0x10FFFF and fits 21 bits, so the fields
// do not overlap. Regular 'A' (65) before 'V' (86) gives 65 * 2097152 + 86 = 136314966. The keys
// are stored in the baked file, so the reader and the writer must agree on this layout.
std::uint64_t pairKey(bool bold, char32_t left, char32_t right) {
    return (static_cast<std::uint64_t>(bold) << 42) | (static_cast<std::uint64_t>(left) << 21) |
           right;
}

// The character fills the low 32 bits and the weight sits just above, so regular 'A' is 65 and
// bold 'A' is 4294967361. Baked files store these keys too.
std::uint64_t glyphKey(bool bold, char32_t c) {
    return (static_cast<std::uint64_t>(bold) << 32) | c;
}

bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
              std::string& error) {
    // Opened at the end, so that tellg() gives the size before anything is read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "it cannot be read";
        return false;
    }
    const std::streamoff size = in.tellg();
    // A failed tellg() returns -1 and is turned away here as well. The upper bound of 1 GiB also
    // keeps the size within an int, which openFaces() casts it to.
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

GlyphAtlas::GlyphAtlas(const FontLocator::Fonts& fonts, bool commonLater) : paths_(fonts) {
    openFaces();
    pixels_.assign(static_cast<size_t>(kTextureSize) * kTextureSize, 0);
    // The common characters now (off the drawing thread when the window makes the atlas while
    // it opens) rather than in the first frame.
    if (!commonLater) rasteriseCommon(static_cast<int>(2 * kCommon.size()));
}

GlyphAtlas::GlyphAtlas(const FontLocator::Fonts& fonts, bool commonLater,
                       const std::filesystem::path& baked)
    : paths_(fonts) {
    // readBaked() copies its rows into this buffer without resizing it, so it must have its full
    // size, zeroed, beforehand.
    pixels_.assign(static_cast<size_t>(kTextureSize) * kTextureSize, 0);
    if (!baked.empty()) {
        std::string why;
        if (readBaked(baked, why)) {
            baked_ = true;
            return;
        }
        bakedProblem_ = "The baked glyphs " + baked.string() + " are not used (" + why +
                        "); the glyphs are rasterised instead";
        // readBaked() fills the glyphs, the kerning and the metrics as it goes, so a failure
        // halfway leaves some of them set. The cap heights must go back to -1 or capHeight() would
        // keep the file's values; the ascents and line skips need no reset because openFaces()
        // overwrites them.
        glyphs_.clear();
        bakedKerning_.clear();
        std::fill(pixels_.begin(), pixels_.end(), 0);
        shelfX_ = shelfY_ = 1;
        shelfHeight_ = 0;
        capHeight_[0] = capHeight_[1] = -1.0f;
        commonDone_ = 0;
    }
    openFaces();
    if (!commonLater) rasteriseCommon(static_cast<int>(2 * kCommon.size()));
}

// Starts SDL_ttf and opens both faces, or throws with neither left open. It has to clean up after
// itself because it also runs inside the constructors, where a throw means that the destructor is
// not called.
void GlyphAtlas::openFaces() {
    if (facesOpen_) return;
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf does not start: ") + TTF_GetError());
    ttfStarted_ = true;
    const std::filesystem::path* paths[2] = {&paths_.regular, &paths_.bold};
    // SDL_RWFromConstMem does not copy the bytes, so fontData_ has to stay unchanged for as long
    // as the face is open. The argument 1 hands the stream to SDL_ttf, which closes it with the
    // font.
    for (int i = 0; i < 2; ++i) {
        // Read whole, in one go: the face reads its file in a thousand small pieces otherwise.
        std::string why;
        if (readFile(*paths[i], fontData_[i], why))
            fonts_[i] = TTF_OpenFontRW(
                SDL_RWFromConstMem(fontData_[i].data(), static_cast<int>(fontData_[i].size())), 1,
                kBasePixels);
        if (!fonts_[i]) {
            // An empty reason means that the file was read but SDL_ttf refused it. Its error is
            // fetched before the calls below, which could replace it.
            if (why.empty()) why = TTF_GetError();
            if (fonts_[0]) TTF_CloseFont(fonts_[0]);
            fonts_[0] = nullptr;
            TTF_Quit();
            ttfStarted_ = false;
            throw std::runtime_error("cannot open the font " + paths[i]->string() + ": " + why);
        }
        TTF_SetFontHinting(fonts_[i], TTF_HINTING_LIGHT);
        TTF_SetFontKerning(fonts_[i], 1);
        ascent_[i] = static_cast<float>(TTF_FontAscent(fonts_[i]));
        lineSkip_[i] = static_cast<float>(TTF_FontLineSkip(fonts_[i]));
    }
    facesOpen_ = true;
}

// The non-throwing way to the faces, for use while drawing. A failure is remembered, so the files
// are tried and the warning logged once, not for each missing character.
bool GlyphAtlas::facesReady() {
    if (facesOpen_) return true;
    if (facesFailed_) return false;
    try {
        openFaces();
        return true;
    } catch (const std::exception& e) {
        // The baked characters still draw; the others are left out.
        facesFailed_ = true;
        platform::logWarning(std::string("Text beyond the baked glyphs cannot be drawn: ") +
                             e.what());
        return false;
    }
}

bool GlyphAtlas::rasteriseCommon(int most) {
    // Without faces nothing more can be done, so the answer is "finished"; a caller that repeats
    // the call until it returns true then stops.
    if (!facesReady()) return true;
    // commonDone_ counts through the 73 common characters in regular, then the same 73 in bold: 72
    // is the regular space, 73 the bold '0', and 146 the end. Characters already in the atlas are
    // passed over without using up `most`.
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
    // The fonts must be closed before TTF_Quit(), and before fontData_, which they read from, is
    // destroyed with the other members.
    for (TTF_Font* f : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

float GlyphAtlas::ascent(bool bold) const {
    return ascent_[bold ? 1 : 0];
}
float GlyphAtlas::lineSkip(bool bold) const {
    return lineSkip_[bold ? 1 : 0];
}

// Measured once per face from the top of the '8' and then cached, a negative value meaning not
// measured yet. If the metrics fail, three quarters of the ascent is cached instead; if the faces
// cannot be opened, that estimate is returned without being cached.
float GlyphAtlas::capHeight(bool bold) {
    float& h = capHeight_[bold ? 1 : 0];
    if (h < 0.0f && !facesReady()) return ascent(bold) * 0.75f;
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
    // writeBaked() leaves out the pairs with zero kerning, so for two common characters a missing
    // entry means zero and is no reason to open the faces.
    if (baked_ && isCommon(left) && isCommon(right)) {
        const auto it = bakedKerning_.find(pairKey(bold, left, right));
        return it == bakedKerning_.end() ? 0.0f : it->second;
    }
    if (!facesReady()) return 0.0f;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(fonts_[bold ? 1 : 0], left, right));
}

// Once the faces are open, a character the font lacks is drawn as '?' and shares that entry in the
// map. If the faces cannot be opened, a character not in the atlas gives an empty glyph with no
// size and no advance.
GlyphAtlas::Glyph GlyphAtlas::glyph(bool bold, char32_t c) {
    if (!facesOpen_) {
        // A baked atlas: its characters need no face.
        const auto it = glyphs_.find(glyphKey(bold, c));
        if (it != glyphs_.end()) return it->second;
        if (!facesReady()) return Glyph{};
    }
    TTF_Font* font = fonts_[bold ? 1 : 0];
    if (!TTF_GlyphIsProvided32(font, c)) c = U'?';
    const std::uint64_t key = glyphKey(bold, c);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // rasterise() may empty glyphs_ when the texture is full, which invalidates `it`; the new
    // glyph is therefore stored by key.
    const Glyph g = rasterise(bold, c);
    glyphs_[key] = g;
    return g;
}

// Fills the texture in rows ("shelves") from the top left, each as high as its tallest image, with
// a free pixel between neighbours so that linear filtering does not mix them. With shelfX_ 1000,
// shelfY_ 1 and shelfHeight_ 40, an image 30 wide would need 1031 columns, so it opens a new shelf
// at x = 1, y = 42. Returns false when the image is too big for the texture or no rows are left.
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

// Renders the character, crops it to its ink, makes the distance field and copies that into the
// buffer. Each early return keeps whatever advance was measured, so a character without a picture
// still moves the pen.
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
    // The box starts inside out, so the first covered pixel sets all four sides; x1 still at -1
    // afterwards means there was no ink.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    std::vector<std::uint8_t> alpha(static_cast<size_t>(w) * h);
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the surface's pitch in bytes, which may exceed w * 4. ARGB8888 is
        // defined on the whole 32-bit value, so the shift by 24 finds alpha on either byte order.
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
        // The old images were wiped as well, so the whole texture has to be sent again, not just
        // the rows of the new glyph.
        dirtyTop_ = 0;
        dirtyBottom_ = kTextureSize;
        // On an empty texture this fails only for an image too big to fit at all.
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

// Leaves the atlas texture bound whenever it sends something. The dirty range is empty when its
// top is not above its bottom, which is why it is reset to 1024 and 0.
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
    // Whole rows are sent, so the source is one unbroken run of pixels_. A field 56 high placed at
    // y = 42 sends rows 42 to 97.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, kTextureSize, dirtyBottom_ - dirtyTop_, GL_RED,
                    GL_UNSIGNED_BYTE,
                    pixels_.data() + static_cast<size_t>(dirtyTop_) * kTextureSize);
    dirtyTop_ = kTextureSize;
    dirtyBottom_ = 0;
}

namespace {

// The baked file: this magic, then fixed-size little-endian fields as written below, made by the
// same build that reads it (tools/bake_glyphs).
constexpr char kBakedMagic[8] = {'K', 'K', 'G', 'L', 'Y', 'P', 'H', '1'};

// Appends the raw bytes of a value, so the type passed decides the field's width; the casts in
// writeBaked() fix it, and readBaked() must read the same types in the same order.
struct BakedWriter {
    std::vector<std::uint8_t> bytes;
    template <class T>
    void put(const T& v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
};

// `at` never passes the end, so the subtraction cannot wrap. A failed get() changes neither the
// position nor the value.
struct BakedReader {
    const std::vector<std::uint8_t>& bytes;
    size_t at = 0;
    template <class T>
    bool get(T& v) {
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    size_t left() const { return bytes.size() - at; }
};

// Takes an error code so that a missing file gives 0 instead of an exception.
std::uint64_t fileSize(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : static_cast<std::uint64_t>(size);
}

}  // namespace

bool GlyphAtlas::writeBaked(const std::filesystem::path& file, std::string& error) {
    if (!facesReady()) {
        error = "the fonts cannot be opened";
        return false;
    }
    // The limit equals the number of common characters in both faces, so this one call gets
    // through all that remain.
    rasteriseCommon(static_cast<int>(2 * kCommon.size()));
    BakedWriter w;
    w.bytes.insert(w.bytes.end(), kBakedMagic, kBakedMagic + sizeof(kBakedMagic));
    w.put(static_cast<std::int32_t>(kTextureSize));
    w.put(static_cast<std::int32_t>(kBasePixels));
    w.put(static_cast<std::int32_t>(kSpread));
    w.put(fileSize(paths_.regular));
    w.put(fileSize(paths_.bold));
    for (int i = 0; i < 2; ++i) {
        w.put(ascent_[i]);
        w.put(lineSkip_[i]);
        // Measured here if it was not yet, so that an atlas started from the file has it without
        // opening a face.
        w.put(capHeight(i == 1));
    }
    w.put(static_cast<std::int32_t>(shelfX_));
    w.put(static_cast<std::int32_t>(shelfY_));
    w.put(static_cast<std::int32_t>(shelfHeight_));
    w.put(static_cast<std::uint32_t>(glyphs_.size()));
    // Each record takes 44 bytes, an 8-byte key and nine floats, in the order readBaked() takes
    // them apart as v[0] to v[8].
    for (const auto& [key, g] : glyphs_) {
        w.put(key);
        for (const float v : {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y, g.offset.x, g.offset.y,
                              g.size.x, g.size.y, g.advance})
            w.put(v);
    }
    // Collected first because the number of pairs goes into the file ahead of them.
    std::vector<std::pair<std::uint64_t, float>> pairs;
    for (const bool bold : {false, true})
        for (const char32_t l : kCommon)
            for (const char32_t r : kCommon)
                if (const float k = kerning(bold, l, r); k != 0.0f)
                    pairs.emplace_back(pairKey(bold, l, r), k);
    w.put(static_cast<std::uint32_t>(pairs.size()));
    for (const auto& [key, k] : pairs) {
        w.put(key);
        w.put(k);
    }
    // The rows in use, not the empty rest of the texture.
    const int rows = std::min(kTextureSize, shelfY_ + shelfHeight_ + 1);
    w.put(static_cast<std::int32_t>(rows));
    w.bytes.insert(w.bytes.end(), pixels_.begin(),
                   pixels_.begin() + static_cast<long>(rows) * kTextureSize);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(w.bytes.data()),
                           static_cast<std::streamsize>(w.bytes.size()))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// Checks the file step by step and gives the reason in `why` when it stops. Metrics, glyphs and
// kerning go straight into the members, so after a false the caller has to reset them; the pixels
// and the shelf position are set only once everything has passed.
bool GlyphAtlas::readBaked(const std::filesystem::path& file, std::string& why) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(file, bytes, why)) return false;
    BakedReader r{bytes};
    char magic[sizeof(kBakedMagic)] = {};
    // A file shorter than the magic leaves the remaining characters zero, and the comparison below
    // then fails.
    for (char& c : magic)
        if (!r.get(c)) break;
    if (std::memcmp(magic, kBakedMagic, sizeof(magic)) != 0) {
        why = "it is not a baked glyph file";
        return false;
    }
    std::int32_t texture = 0, base = 0, spread = 0;
    std::uint64_t sizes[2] = {0, 0};
    if (!r.get(texture) || !r.get(base) || !r.get(spread) || !r.get(sizes[0]) || !r.get(sizes[1])) {
        why = "it is cut short";
        return false;
    }
    // The stored rectangles, offsets and distances hold only for these three constants.
    if (texture != kTextureSize || base != kBasePixels || spread != kSpread) {
        why = "it was baked for another atlas size";
        return false;
    }
    if (sizes[0] != fileSize(paths_.regular) || sizes[1] != fileSize(paths_.bold)) {
        why = "it was baked from other fonts";
        return false;
    }
    for (int i = 0; i < 2; ++i)
        if (!r.get(ascent_[i]) || !r.get(lineSkip_[i]) || !r.get(capHeight_[i])) {
            why = "it is cut short";
            return false;
        }
    std::int32_t shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::uint32_t count = 0;
    if (!r.get(shelfX) || !r.get(shelfY) || !r.get(shelfHeight) || !r.get(count)) {
        why = "it is cut short";
        return false;
    }
    // A glyph record is 44 bytes, so 440 bytes left allow a count of 10 at most. This bound is
    // what lets the loop below ignore the results of get().
    if (shelfX < 1 || shelfX > kTextureSize || shelfY < 1 || shelfY > kTextureSize ||
        shelfHeight < 0 || shelfHeight > kTextureSize ||
        count > r.left() / (sizeof(std::uint64_t) + 9 * sizeof(float))) {
        why = "its layout is out of range";
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t key = 0;
        float v[9] = {};
        r.get(key);
        for (float& f : v) r.get(f);
        // Written as a negated test so that a NaN, which fails both comparisons, is rejected too.
        for (int k = 0; k < 4; ++k)
            if (!(v[k] >= 0.0f && v[k] <= 1.0f)) {
                why = "a glyph lies outside the texture";
                return false;
            }
        Glyph g;
        g.uvMin = {v[0], v[1]};
        g.uvMax = {v[2], v[3]};
        g.offset = {v[4], v[5]};
        g.size = {v[6], v[7]};
        g.advance = v[8];
        glyphs_[key] = g;
    }
    std::uint32_t pairs = 0;
    // The same bound for the kerning, with 12 bytes to a pair.
    if (!r.get(pairs) || pairs > r.left() / (sizeof(std::uint64_t) + sizeof(float))) {
        why = "its kerning is cut short";
        return false;
    }
    for (std::uint32_t i = 0; i < pairs; ++i) {
        std::uint64_t key = 0;
        float k = 0.0f;
        r.get(key);
        r.get(k);
        bakedKerning_[key] = k;
    }
    std::int32_t rows = 0;
    // The pixels must fill the rest of the file exactly, so surplus bytes are refused as well as
    // missing ones.
    if (!r.get(rows) || rows < 0 || rows > kTextureSize ||
        r.left() != static_cast<size_t>(rows) * kTextureSize) {
        why = "its pixels are cut short";
        return false;
    }
    // The rows below the stored ones stay zero from the constructor. No dirty range is needed,
    // because the first upload() sends the whole buffer.
    std::copy(bytes.begin() + static_cast<long>(r.at), bytes.end(), pixels_.begin());
    // Later glyphs are placed after the baked ones, and rasteriseCommon() finds nothing left to do
    // beyond opening the faces.
    shelfX_ = shelfX;
    shelfY_ = shelfY;
    shelfHeight_ = shelfHeight;
    commonDone_ = 2 * kCommon.size();
    return true;
}
