#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "frontend/window/FontLocator.h"

typedef struct _TTF_Font TTF_Font;

// Distance-field glyphs of the two faces (regular and bold) in one texture, rasterised with
// SDL2_ttf the first time each character is asked for. Metrics are in "atlas pixels": the
// size the faces are rasterised at (basePixels per em).
class GlyphAtlas {
  public:
    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // texture rectangle (top-left, bottom-right)
        glm::vec2 offset{0.0f};  // top-left of the quad from the pen on the baseline (y up)
        glm::vec2 size{0.0f};    // quad size; zero for blanks
        float advance = 0.0f;
    };

    static constexpr int kTextureSize = 1024;
    static constexpr int kBasePixels = 56;
    static constexpr int kSpread = 8;  // distance-field range in atlas pixels

    // Opens the faces and rasterises the common characters, or with `commonLater` leaves them
    // to rasteriseCommon() (a one-threaded page rasterises only what its first picture shows
    // before showing it); no GL here (the texture is made at the first upload()), so any thread
    // may build it. Throws std::runtime_error when a font file cannot be opened.
    explicit GlyphAtlas(const FontLocator::Fonts& fonts, bool commonLater = false);
    // Starts from the common characters as writeBaked() wrote them for these fonts, with the
    // faces opened only when a character or a pair beyond them is asked for (or by
    // rasteriseCommon()); a missing or wrong file is told by bakedProblem() and the atlas is
    // made as by the constructor above.
    GlyphAtlas(const FontLocator::Fonts& fonts, bool commonLater,
               const std::filesystem::path& baked);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // By value: a full atlas starts over, which invalidates earlier entries.
    Glyph glyph(bool bold, char32_t c);
    float kerning(bool bold, char32_t left, char32_t right);
    float ascent(bool bold) const;
    float lineSkip(bool bold) const;
    // Height of the capitals and figures above the baseline.
    float capHeight(bool bold);
    // The distance-field spread in texture coordinates per atlas pixel (for outline widths).
    static float spreadFraction() { return 0.5f / kSpread; }

    // Rasterises at most `most` of the common characters not in the atlas yet; true once all
    // of them are. An atlas started from a baked file opens its faces here instead.
    bool rasteriseCommon(int most);

    // Writes the common characters (pixels, metrics and the kerning between them) for the
    // constructor above; false with `error` when the file cannot be written.
    bool writeBaked(const std::filesystem::path& file, std::string& error);
    // Why the baked file was not used (empty when it was, or none was named).
    const std::string& bakedProblem() const { return bakedProblem_; }
    bool fromBaked() const { return baked_; }

    // Sends newly rasterised glyphs to the texture (making it the first time; needs the GL
    // context); call before drawing.
    void upload();
    GLuint texture() const { return texture_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

  private:
    void openFaces();
    // Opens the faces when they are not yet (false, with a warning, when they cannot be).
    bool facesReady();
    bool readBaked(const std::filesystem::path& file, std::string& why);
    Glyph rasterise(bool bold, char32_t c);
    bool place(int w, int h, int& x, int& y);

    FontLocator::Fonts paths_;
    std::vector<std::uint8_t> fontData_[2];  // the faces read from memory, kept while open
    TTF_Font* fonts_[2] = {nullptr, nullptr};
    bool facesOpen_ = false;
    bool facesFailed_ = false;
    bool baked_ = false;  // started from a baked file: the common characters need no face
    std::string bakedProblem_;
    float ascent_[2] = {0.0f, 0.0f};
    float lineSkip_[2] = {0.0f, 0.0f};
    std::map<std::uint64_t, float> bakedKerning_;  // non-zero pairs of common characters
    std::map<std::uint64_t, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    GLuint texture_ = 0;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    int dirtyTop_ = kTextureSize, dirtyBottom_ = 0;
    float capHeight_[2] = {-1.0f, -1.0f};
    size_t commonDone_ = 0;  // of the common characters of both faces, in order
    bool ttfStarted_ = false;
};
