// The window's pieces that need no display: distance fields, key names, sound clips and their
// files, the meshes made in code, font lookup, screenshot names, the mixer on SDL's dummy driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "frontend/window/DistanceField.h"
#include "frontend/window/FontLocator.h"
#include "frontend/window/GlyphAtlas.h"
#include "frontend/window/KeyMap.h"
#include "frontend/window/MeshFactory.h"
#include "frontend/window/MeshShader.h"
#include "frontend/window/MixerAudio.h"
#include "frontend/window/QuadBatch.h"
#include "frontend/window/SoundSynth.h"
#include "frontend/window/SpritePainter.h"
#include "frontend/window/WavFile.h"
#include "frontend/window/WindowRun.h"
#include "platform/BuiltInArt.h"
#include "support/TempDir.h"

namespace {

TEST(DistanceField, OutlineSitsAtTheMiddleValueAndDistanceGrowsBothWays) {
    // A 20 x 20 covered square in a 40 x 40 bitmap.
    std::vector<std::uint8_t> coverage(40 * 40, 0);
    // Pixels 10 to 29 are covered, so the left outline runs between pixel 9 and pixel 10.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) coverage[y * 40 + x] = 255;
    // The field is padded by the spread on each side, which makes it 40 + 2 * 6 = 52 pixels wide
    // and high.
    const int spread = 6;
    const DistanceField::Image f = DistanceField::fromCoverage(coverage.data(), 40, 40, spread);
    ASSERT_EQ(f.width, 40 + 2 * spread);
    ASSERT_EQ(f.height, 40 + 2 * spread);
    // Takes bitmap coordinates and adds the padding: at(0, 0) reads field pixel (6, 6), which is
    // index 6 * 52 + 6 = 318.
    auto at = [&](int x, int y) {
        return static_cast<int>(f.pixels[(y + spread) * f.width + x + spread]);
    };
    // Along a row through the middle: rising towards the inside, the edge near 128.
    const int row = 20;
    // No pixel centre lies on the outline itself, so the mean of its two neighbours is held
    // against 128.
    EXPECT_NEAR((at(9, row) + at(10, row)) / 2.0, 128.0, 12.0);
    // Equal neighbours are allowed because the values level off at 0 and 255 once the distance
    // passes the spread.
    for (int x = 4; x < 20; ++x) EXPECT_LE(at(x, row), at(x + 1, row)) << "x " << x;
    EXPECT_LT(at(9, row), 128);
    EXPECT_GT(at(10, row), 128);
    // Far outside and deep inside saturate.
    EXPECT_EQ(at(0, 0), 0);
    // The centre is about 10 pixels from the nearest edge, well past the spread of 6.
    EXPECT_EQ(at(20, 20), 255);
}

// With a single feature point the answer is known for each pixel: at (0, 0) it is 4 * 4 + 3 * 3 =
// 25. Width and height differ, so mixing them up would show.
TEST(DistanceField, SquaredDistancesAreExact) {
    const int w = 9, h = 7;
    std::vector<bool> feature(w * h, false);
    feature[3 * w + 4] = true;  // one point at (4, 3)
    const std::vector<float> d = DistanceField::squaredDistances(feature, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_FLOAT_EQ(d[y * w + x],
                            static_cast<float>((x - 4) * (x - 4) + (y - 3) * (y - 3)));
}

TEST(KeyMap, SdlKeysBecomeTheGamesKeyCodes) {
    using platform::KeyCode;
    // Two keys may share one code, as Return and the keypad's Enter do, and a key the game has no
    // use for gives None.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},
        {SDLK_BACKQUOTE, KeyCode::Backquote},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const auto& [sdl, code] : cases)
        EXPECT_EQ(KeyMap::fromSdl(sdl), code) << SDL_GetKeyName(sdl);
}

TEST(SoundSynth, EveryClipTheGameNamesIsMade) {
    std::ifstream f(std::string(KK_SOURCE_CONTENT_DIR) + "/sounds.json");
    // Stops here when the file cannot be opened, since parsing an unreadable stream would throw
    // instead of failing with a clear message.
    ASSERT_TRUE(f);
    const nlohmann::json sounds = nlohmann::json::parse(f);
    const auto& names = SoundSynth::clipNames();
    for (const auto& s : sounds.at("allSounds")) {
        const std::string clip = s.value("audioClip", "");
        // An entry with a missing or empty clip name asks for no sound, so there is nothing to
        // look up.
        if (clip.empty()) continue;
        EXPECT_NE(std::find(names.begin(), names.end(), clip), names.end())
            << "no clip for " << clip;
    }
}

// Designer data is checked against the built-in names; the window must make every one of them
// (the meshes too).
TEST(SoundSynth, TheBuiltInClipsAndSpritesAreTheOnesTheWindowMakes) {
    const auto& names = SoundSynth::clipNames();
    // Comparing sets checks both directions, a clip missing from the window as well as one the
    // built-in list lacks, and ignores the order of the names.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              std::set<std::string>(platform::BuiltInArt::kClips.begin(),
                                    platform::BuiltInArt::kClips.end()));
    // Sprites and meshes are checked one way only: each built-in name must be known, while the
    // window may know more.
    for (std::string_view sprite : platform::BuiltInArt::kSprites)
        EXPECT_TRUE(SpritePainter::knows(std::string(sprite))) << sprite;
    for (std::string_view mesh : platform::BuiltInArt::kMeshes)
        EXPECT_TRUE(MeshFactory::knows(std::string(mesh))) << mesh;
}

TEST(SoundSynth, ClipsAreShortAudibleAndNeverClip) {
    for (const std::string& name : SoundSynth::clipNames()) {
        // The music is a loop of several seconds and would break the one-second limit below; it
        // has its own test.
        if (name == SoundSynth::kMusic) continue;
        SCOPED_TRACE(name);
        const std::vector<std::int16_t> s = SoundSynth::synthesize(name);
        ASSERT_FALSE(s.empty());
        EXPECT_LE(s.size(), static_cast<size_t>(SoundSynth::kSampleRate));  // a second at most
        int peak = 0;
        // The magnitude is taken as an int because -32768 has no positive counterpart in 16 bits.
        for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 8000);
        // A sample at full scale already counts as clipped, so the peak has to stay below 32767.
        EXPECT_LT(peak, 32767);
        // Starts and ends quietly: no click at either edge.
        EXPECT_LT(std::abs(s.front()), 2000);
        EXPECT_LT(std::abs(s.back()), 2000);
    }
    // An unknown name gives no samples at all, so a caller can tell it from a real clip by the
    // empty result.
    EXPECT_TRUE(SoundSynth::synthesize("no such clip").empty());
}

TEST(SoundSynth, TheMusicIsALoopThatJoinsItsEndToItsStartWithoutAClick) {
    const std::vector<std::int16_t> s = SoundSynth::synthesize(SoundSynth::kMusic);
    // This has to stop the test on a short result, because front() and back() below need at least
    // one sample.
    ASSERT_GE(s.size(), static_cast<size_t>(8 * SoundSynth::kSampleRate))
        << "a loop of 8 s at least";
    int peak = 0, step = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        // Finds the largest jump between neighbouring samples, which then serves as the limit for
        // the jump from the loop's end to its start. The first sample has no neighbour before it.
        if (i > 0) step = std::max(step, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767);
    // Round the loop the last sample runs into the first as smoothly as any two neighbours.
    EXPECT_LE(std::abs(s.front() - s.back()), step);
}

TEST(WavFile, HeaderDescribesMono16BitPcm) {
    const std::vector<std::int16_t> samples = {0, 1000, -1000, 32000};
    const std::vector<std::uint8_t> wav = WavFile::encode(samples, 44100);
    // The header takes 44 bytes and each sample two, so four samples make 52 bytes.
    ASSERT_EQ(wav.size(), 44u + samples.size() * 2);
    // Puts a little-endian number together byte by byte, whatever the byte order of the machine.
    // The top byte is made unsigned before its shift, as a set high bit would otherwise land in
    // the sign of an int.
    auto u32 = [&](size_t i) {
        return wav[i] | wav[i + 1] << 8 | wav[i + 2] << 16 |
               static_cast<std::uint32_t>(wav[i + 3]) << 24;
    };
    auto u16 = [&](size_t i) { return wav[i] | wav[i + 1] << 8; };
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own eight bytes of tag and length: 52 - 8 = 44 here.
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u16(34), 16);  // bits
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(40), samples.size() * 2);
    // The third sample starts at byte 48. Its two bytes read as 64536, which is -1000 once taken
    // as a signed 16-bit number.
    EXPECT_EQ(static_cast<std::int16_t>(u16(44 + 2 * 2)), -1000);
}

TEST(MeshFactory, EveryMeshTheGameNamesIsMadeSound) {
    for (const std::string& name : MeshFactory::names()) {
        SCOPED_TRACE(name);
        const MeshData m = MeshFactory::build(name);
        ASSERT_FALSE(m.parts.empty());
        std::uint32_t covered = 0;
        for (const MeshData::Part& p : m.parts) {
            EXPECT_GT(p.indexCount, 0u);
            // Each part must begin where the one before it ended. With the total checked after the
            // loop, no index is left out or drawn by two parts.
            EXPECT_EQ(p.firstIndex, covered) << "parts must cover the indices in order";
            covered += p.indexCount;
        }
        EXPECT_EQ(covered, m.indices.size());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        // Stops at an index out of range, because the winding check below uses the indices to
        // reach into the vertices.
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const MeshData::Vertex& v : m.vertices)
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        // Wound outwards (counter-clockwise seen from where the normals point), as back-face
        // culling needs.
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& c = m.vertices[m.indices[t + 2]];
            // The cross product of two edges points to the side from which the triangle is seen
            // counter-clockwise.
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // The three corner normals are added up, so a smooth surface is judged by its overall
            // direction. Zero is allowed, which lets a triangle without area pass.
            ASSERT_GE(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
        }
    }
    for (const char* name :
         {"key", "blank", "slot", "slotLock", "completedCircle", "box", "boxFlap", "lock", "reward",
          "ground", "cube", "quad", "sphere", "cylinder", "key-hexagon-3"})
        EXPECT_TRUE(MeshFactory::knows(name)) << name;
    EXPECT_FALSE(MeshFactory::knows("no such mesh"));
    // An unknown mesh is built as a cube rather than as nothing, so build() alone cannot tell
    // whether a name exists; knows() can.
    EXPECT_EQ(MeshFactory::build("no such mesh").vertices.size(),
              MeshFactory::build("cube").vertices.size());
}

TEST(MeshFactory, ScaledMeshesFillTheUnitBoxTheSceneScalesThemBy) {
    // A key's body is scaled to the key's size: its mesh spans the unit box, no more.
    for (const char* name : {"key", "key-square-2", "key-shield-1", "key-hexagon-3", "slot", "box",
                             "reward", "completedCircle"}) {
        SCOPED_TRACE(name);
        const MeshData m = MeshFactory::build(name);
        // The bounds start inside out, so the first vertex replaces both of them.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        EXPECT_NEAR(hi.x - lo.x, 1.0f, 0.08f);
        EXPECT_NEAR(hi.z - lo.z, 1.0f, 0.08f);
        // The mesh has to stand on the bottom of the unit box. Its top is not checked, so heights
        // may differ between meshes.
        EXPECT_NEAR(lo.y, -0.5f, 0.05f);
    }
}

// The fragment inputs a shader declares, in order ("in ..." and "flat in ..." lines).
std::vector<std::string> fragmentInputs(const char* source) {
    std::vector<std::string> inputs;
    std::istringstream lines(source);
    // Calling rfind with position 0 tests only the start of the line, so an indented declaration
    // or one with a layout in front is not picked up.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("in ", 0) == 0 || line.rfind("flat in ", 0) == 0) inputs.push_back(line);
    return inputs;
}

TEST(WindowShaders, MeshesAndFlatThingsShareTheirPixelInputs) {
    // Mesa's software renderer builds its triangle set-up per set of pixel inputs, at a first
    // draw that costs milliseconds: with the fewest variants the two programs of every frame
    // declare the same ones. Elsewhere the meshes' pixels read their colour alone.
    const std::vector<std::string> flat = fragmentInputs(QuadBatch::fragmentSource());
    // Guards the comparison below: if no inputs were found in either source, two empty lists would
    // count as equal.
    EXPECT_GE(flat.size(), 2u);
    // Whole lines are compared, so type, name, interpolation and order must all agree.
    EXPECT_EQ(fragmentInputs(MeshShader::fragmentSource(true)), flat);
    EXPECT_EQ(fragmentInputs(MeshShader::fragmentSource(false)),
              std::vector<std::string>{"in vec4 vColor;"});
}

TEST(FontLocator, FindsAFontInASubfolderAndNothingInAnEmptyOne) {
    kktest::TempDir dir;
    kktest::writeFile(dir / "fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "not really a font");
    // The font lies three folders below the one searched, so the search has to go down into
    // subfolders.
    EXPECT_EQ(FontLocator::findFile({dir.path()}, "DejaVuSans-Bold.ttf"),
              dir / "fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    kktest::TempDir empty;
    // A folder that does not exist is passed over like an empty one, and the result is an empty
    // path rather than an error.
    EXPECT_TRUE(
        FontLocator::findFile({empty.path(), empty / "missing"}, "DejaVuSans-Bold.ttf").empty());
}

TEST(FontLocator, ContentFontsComeFirst) {
    kktest::TempDir content;
    // The files hold no font data, so this passes only while the locator goes by file names and
    // leaves the contents unread.
    kktest::writeFile(content / "fonts/DejaVuSans-Bold.ttf", "x");
    kktest::writeFile(content / "fonts/DejaVuSans.ttf", "x");
    const FontLocator::Fonts f = FontLocator::find(content.path());
    EXPECT_EQ(f.bold, content / "fonts/DejaVuSans-Bold.ttf");
    EXPECT_EQ(f.regular, content / "fonts/DejaVuSans.ttf");
    EXPECT_EQ(FontLocator::searchFolders(content.path()).front(), content / "fonts");
}

TEST(GlyphAtlas, CommonGlyphsLeftForLaterArriveAFewAtATimeAndMatchTheEagerOnes) {
    const FontLocator::Fonts fonts = FontLocator::find(KK_SOURCE_CONTENT_DIR);
    GlyphAtlas eager(fonts);
    // The second argument puts the common glyphs off: this atlas starts with none, while the eager
    // one has them all when its constructor returns.
    GlyphAtlas later(fonts, true);
    const int common = eager.glyphCount();
    ASSERT_GT(common, 100);
    EXPECT_EQ(later.glyphCount(), 0);
    // What the first picture asks for is made on demand, and not made twice afterwards.
    const GlyphAtlas::Glyph k = later.glyph(true, U'K');
    EXPECT_EQ(later.glyphCount(), 1);
    int calls = 0;
    // Each call makes up to eight missing glyphs and returns true once none is left. The K made
    // earlier is skipped and does not use up a place in a batch, so after three unfinished calls
    // the count is 1 + 8 * 3 = 25.
    while (!later.rasteriseCommon(8)) {
        ++calls;
        EXPECT_EQ(later.glyphCount(), 1 + 8 * calls);
        // Ends the test if the work never reports that it is done, instead of looping for ever.
        ASSERT_LT(calls, common);
    }
    EXPECT_EQ(later.glyphCount(), common);
    // Asking again after the end is allowed: it returns true and adds nothing.
    EXPECT_TRUE(later.rasteriseCommon(8));
    EXPECT_EQ(later.glyphCount(), common);
    for (const auto& [bold, c] :
         {std::pair{true, U'K'}, std::pair{false, U'7'}, std::pair{true, U'$'}}) {
        // Only the measures are compared, not the places in the texture, since the two atlases
        // made their glyphs in a different order.
        const GlyphAtlas::Glyph a = eager.glyph(bold, c), b = later.glyph(bold, c);
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.offset, b.offset);
        EXPECT_EQ(a.advance, b.advance);
    }
    EXPECT_EQ(k.size, eager.glyph(true, U'K').size);
}

TEST(GlyphAtlas, ABakedAtlasDrawsTheCommonGlyphsAsRasterisedAndOpensTheFacesForOthers) {
    const FontLocator::Fonts fonts = FontLocator::find(KK_SOURCE_CONTENT_DIR);
    kktest::TempDir dir;
    std::string error;
    GlyphAtlas eager(fonts);
    ASSERT_TRUE(GlyphAtlas(fonts).writeBaked(dir / "glyphs.bin", error)) << error;
    // Common glyphs are put off here too, so the full count checked below has to come from the
    // file and not from rasterising.
    GlyphAtlas baked(fonts, true, dir / "glyphs.bin");
    ASSERT_TRUE(baked.fromBaked()) << baked.bakedProblem();
    EXPECT_EQ(baked.glyphCount(), eager.glyphCount());
    const std::u32string common =
        U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$.,:!?+-%/ ";
    for (const bool bold : {false, true}) {
        EXPECT_EQ(baked.ascent(bold), eager.ascent(bold));
        EXPECT_EQ(baked.lineSkip(bold), eager.lineSkip(bold));
        EXPECT_EQ(baked.capHeight(bold), eager.capHeight(bold));
        for (const char32_t c : common) {
            // Texture places are compared as well this time, because the baked file must keep the
            // layout of an atlas filled in the usual order.
            const GlyphAtlas::Glyph a = eager.glyph(bold, c), b = baked.glyph(bold, c);
            EXPECT_EQ(a.uvMin, b.uvMin);
            EXPECT_EQ(a.uvMax, b.uvMax);
            EXPECT_EQ(a.offset, b.offset);
            EXPECT_EQ(a.size, b.size);
            EXPECT_EQ(a.advance, b.advance);
            // Each character is paired with six followers, so the kerning kept in the file is
            // checked pair by pair against the faces.
            for (const char32_t next : std::u32string_view(U"AVTo7."))
                EXPECT_EQ(baked.kerning(bold, c, next), eager.kerning(bold, c, next));
        }
    }
    // If the fonts had no kerning, the comparisons above would only match zeros with zeros.
    ASSERT_NE(eager.kerning(false, U'A', U'V'), 0.0f) << "the faces kern, so the pairs are tried";
    EXPECT_EQ(baked.glyphCount(), eager.glyphCount()) << "the common glyphs were made again";
    // A character beyond the baked ones opens the faces and is rasterised as ever.
    EXPECT_EQ(baked.glyph(false, U'é').size, eager.glyph(false, U'é').size);
    // Both atlases have just gained the same extra glyph, so their counts agree again.
    EXPECT_EQ(baked.glyphCount(), eager.glyphCount());
    EXPECT_TRUE(baked.rasteriseCommon(8));
}

TEST(GlyphAtlas, AMissingOrWrongBakedFileIsToldAndTheGlyphsAreRasterised) {
    const FontLocator::Fonts fonts = FontLocator::find(KK_SOURCE_CONTENT_DIR);
    kktest::TempDir dir;
    std::string error;
    ASSERT_TRUE(GlyphAtlas(fonts).writeBaked(dir / "good.bin", error)) << error;
    std::ifstream in(dir / "good.bin", std::ios::binary);
    // The extra brackets round the first iterator keep this line from being read as the
    // declaration of a function.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int common = GlyphAtlas(fonts).glyphCount();
    struct Case {
        const char* name;
        std::string bytes;  // none: no file at all
        FontLocator::Fonts fonts;
        const char* told;
    };
    std::string noMagic = good;
    noMagic[0] = 'X';
    std::string longer = good + "x";
    // Each row spoils one thing. A single byte too many is refused just like a file cut in half,
    // and the last row leaves the bytes untouched so that only the fonts can be the reason.
    const Case cases[] = {
        {"missing", {}, fonts, "cannot be read"},
        {"not baked", noMagic, fonts, "not a baked glyph file"},
        {"header only", good.substr(0, 20), fonts, "cut short"},
        {"half", good.substr(0, good.size() / 2), fonts, "cut short"},
        {"longer", longer, fonts, "pixels are cut short"},
        {"other fonts", good, FontLocator::Fonts{fonts.bold, fonts.regular}, "other fonts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir / (std::string(c.name) + ".bin");
        if (!c.bytes.empty()) kktest::writeFile(file, c.bytes);
        // Glyphs are not put off here, so the fallback has rasterised the whole common set by the
        // time the count is checked.
        GlyphAtlas atlas(c.fonts, false, file);
        EXPECT_FALSE(atlas.fromBaked());
        EXPECT_NE(atlas.bakedProblem().find(c.told), std::string::npos) << atlas.bakedProblem();
        EXPECT_EQ(atlas.glyphCount(), common);
        EXPECT_GT(atlas.glyph(true, U'K').size.x, 0.0f);
    }
}

TEST(WindowRun, DumpScreenshotsAreNamedAfterTheShotAndTheDump) {
    struct Case {
        const char* shot;
        const char* dump;
        int index;
        const char* expected;
    } cases[] = {
        {"/tmp/out/shot.png", "after-merge.json", 1, "/tmp/out/shot-after-merge.png"},
        {"/tmp/out/shot.png", "states/fresh.json", 2, "/tmp/out/shot-fresh.png"},
        {"/tmp/out/shot.png", "-", 3, "/tmp/out/shot-3.png"},
        {"shot", "a.json", 1, "shot-a.png"},
    };
    // A named dump adds its file name without folder or extension, so states/fresh.json turns
    // shot.png into shot-fresh.png. The index is used only for "-", which has no name, and a shot
    // without an extension gets .png.
    for (const Case& c : cases)
        EXPECT_EQ(WindowRun::screenshotForDump(c.shot, c.dump, c.index),
                  std::filesystem::path(c.expected))
            << c.dump;
}

TEST(MixerAudio, PlaysEveryClipOnTheDummyDriverAndHonoursMute) {
    // Has to be set before MixerAudio is made, as SDL reads the driver's name when audio starts.
    // The dummy driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    kktest::TempDir save;
    engine::EngineOptions eo;
    eo.saveDir = save.path();
    eo.contentDir = KK_SOURCE_CONTENT_DIR;
    eo.logToStderr = false;
    // Made before the audio and so destroyed after it; the warnings counted at the end are read
    // from its log.
    engine::Engine engine(eo);
    MixerAudio audio(KK_SOURCE_CONTENT_DIR);
    ASSERT_TRUE(audio.waitUntilReady()) << audio.problem();
    for (const std::string& name : SoundSynth::clipNames()) {
        EXPECT_TRUE(audio.hasClip(name)) << name;
        audio.playClipAtPoint(name, glm::vec3(0.0f), 0.5f);
    }
    EXPECT_EQ(audio.playedCount(), static_cast<int>(SoundSynth::clipNames().size()));
    audio.setMuted(true);
    audio.playClipAtPoint("tap", glm::vec3(0.0f), 1.0f);
    // A clip asked for while muted is dropped and not counted, so the total stays where it was.
    EXPECT_EQ(audio.playedCount(), static_cast<int>(SoundSynth::clipNames().size()));
    audio.setMuted(false);
    // An unknown clip plays nothing and says so once.
    audio.playClipAtPoint("no such clip", glm::vec3(0.0f), 1.0f);
    audio.playClipAtPoint("no such clip", glm::vec3(0.0f), 1.0f);
    int warnings = 0;
    // Counts the log lines that name the clip; the second request for it must not add another.
    for (const auto& line : engine.local().log().lines())
        if (line.text.find("no such clip") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST(MixerAudio, CapsAClipsVoicesAndKeepsTheMusicOnItsOwnChannel) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    kktest::TempDir save;
    engine::EngineOptions eo;
    eo.saveDir = save.path();
    eo.contentDir = KK_SOURCE_CONTENT_DIR;
    eo.logToStderr = false;
    engine::Engine engine(eo);
    MixerAudio audio(KK_SOURCE_CONTENT_DIR);
    ASSERT_TRUE(audio.waitUntilReady()) << audio.problem();

    // The long loop as a clip, so no voice ends while the test counts them.
    platform::ClipPlay clip;
    clip.clip = SoundSynth::kMusic;
    clip.volume = 0.2f;
    clip.maxVoices = 2;
    // The limit of two counts the clip's voices whatever their pitch: the first two calls sound
    // and the last two are dropped.
    for (float pitch : {1.0f, 1.12f, 0.9f, 1.5f}) {
        clip.pitch = pitch;
        audio.play(clip);
    }
    EXPECT_EQ(audio.playedCount(), 2) << "two voices at most";
    EXPECT_EQ(audio.effectsPlaying(), 2);
    EXPECT_FALSE(audio.musicPlaying()) << "a clip never takes the music's channel";

    audio.playMusic(SoundSynth::kMusic, 0.3f);
    EXPECT_TRUE(audio.musicPlaying());
    // The music started beside the two effects without ending either or being counted as one.
    EXPECT_EQ(audio.effectsPlaying(), 2);
    audio.setMuted(true);
    EXPECT_FALSE(audio.musicPlaying());
    audio.setMuted(false);
    // No new playMusic call is made here, so the audio has to remember the wanted music while it
    // is muted.
    EXPECT_TRUE(audio.musicPlaying()) << "the music comes back with the sound";
    audio.stopMusic();
    EXPECT_FALSE(audio.musicPlaying());
    // Stopping also forgets the name, unlike muting.
    EXPECT_EQ(audio.music(), "");
}

TEST(MixerAudio, ADesignersWavReplacesTheBuiltInClip) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    kktest::TempDir content;
    std::string error;
    std::filesystem::create_directories(content / "sounds");
    // 441 samples at 44100 a second make a valid clip of 10 ms.
    ASSERT_TRUE(WavFile::write(content / "sounds/tap.wav", std::vector<std::int16_t>(441, 1000),
                               44100, error))
        << error;
    kktest::writeFile(content / "sounds/coin.wav", "this is no wave file");
    kktest::TempDir save;
    engine::EngineOptions eo;
    eo.saveDir = save.path();
    eo.contentDir = KK_SOURCE_CONTENT_DIR;
    eo.logToStderr = false;
    engine::Engine engine(eo);
    // The audio gets the temporary folder while the engine keeps the real content, so the two
    // files written above are the only designer sounds it can find.
    MixerAudio audio(content.path());
    ASSERT_TRUE(audio.waitUntilReady()) << audio.problem();
    EXPECT_TRUE(audio.hasClip("tap"));
    EXPECT_TRUE(audio.hasClip("coin")) << "a broken file falls back to the built-in clip";
    const std::string warnings = audio.takeWarnings();
    EXPECT_NE(warnings.find("coin.wav"), std::string::npos) << warnings;
    // The valid file must raise no warning, which shows that it was accepted and not replaced by
    // the built-in clip.
    EXPECT_EQ(warnings.find("tap.wav"), std::string::npos) << warnings;
    EXPECT_TRUE(audio.takeWarnings().empty()) << "handed out once";
}

}  // namespace
