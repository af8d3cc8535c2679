#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "frontend/window/AdvertCardView.h"
#include "frontend/window/ConsoleOverlay.h"
#include "frontend/window/GlyphAtlas.h"
#include "frontend/window/InputMapper.h"
#include "frontend/window/MeshLibrary.h"
#include "frontend/window/MeshShader.h"
#include "frontend/window/MixerAudio.h"
#include "frontend/window/QuadBatch.h"
#include "frontend/window/RenderTarget.h"
#include "frontend/window/Screenshot.h"
#include "frontend/window/SdlWindow.h"
#include "frontend/window/SpritePainter.h"
#include "frontend/window/TextPainter.h"
#include "frontend/window/UiPainter.h"
#include "frontend/window/WorldRenderer.h"

class GameHost;
namespace platform {
class Audio;
}

// The game on screen: the window and everything that draws into it, the mapping of the
// player's input, and the mixer sound that stands in for the headless recorder while the
// window is open. One frame is pumpEvents(), step(dt), render(), present(); the run loops
// (WindowRun) and the tests call them in that order.
class GameWindow {
  public:
    struct Options {
        int width = 540;
        int height = 960;
        bool hidden = false;
        bool vsync = true;
        bool sound = true;
        // Multisampling: < 0 chooses by the renderer (see RenderTarget).
        int multisample = -1;
        // An interactive player closes advert cards; scripted runs let them time out.
        bool advertsWaitForPlayer = true;
        // Where the start-up's work has no thread of its own (a browser page), the first picture
        // comes sooner with the glyph atlas's remaining work (opening its faces, the common
        // glyphs not baked, a few a frame) from the frame after it and the sound opened in the
        // frame after that, instead of all before it.
        bool workAfterFirstPicture = false;
        // The common glyphs as tools/bake_glyphs wrote them for the fonts found (none: they are
        // rasterised).
        std::filesystem::path bakedGlyphs;
        std::filesystem::path contentDir;
    };

    // Throws std::runtime_error with a message for the player when the window, its GL context
    // or the font cannot be had.
    GameWindow(GameHost& host, const Options& options);
    // The game is taken from `host` once the window has opened and its drawing is set up, so it
    // can boot meanwhile; what `host` throws comes out of the constructor.
    GameWindow(const std::function<GameHost&()>& host, const Options& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Feeds the SDL events to the game; false once the player closed the window.
    bool pumpEvents();
    // One engine frame of `realDelta` seconds with the screen fitted to the window first;
    // false when the run's frame bound stopped it.
    bool step(double realDelta);
    void render();
    // The frame just rendered, as it will be shown (call before present()).
    Screenshot::Image capture() const;
    bool saveScreenshot(const std::filesystem::path& file, std::string& error) const;
    void present();

    bool paused() const { return input_.paused(); }
    // Whether a frame would show the game (a main camera, or a screen canvas), with its scene
    // done setting itself up.
    bool hasContent();
    // The game's adverts stay up until the player closes them (Options::advertsWaitForPlayer).
    static void letAdvertsWaitForPlayer(GameHost& host);
    long long framesPresented() const { return framesPresented_; }
    glm::ivec2 drawableSize() const { return window_.drawableSize(); }
    SdlWindow& window() { return window_; }
    InputMapper& input() { return input_; }
    const WorldRenderer& world() const { return world_; }
    // The mixer (silent until its device is open), or nullptr when sound is switched off or
    // before the first frame is presented.
    MixerAudio* audio() { return audio_.get(); }
    // Why there is no sound, once that is known.
    const std::string& soundProblem() const { return soundProblem_; }

  private:
    void fitScreen();
    void reportSound();
    void startSound();
    void followOrientation();
    void followTextInput();
    float overlayScale() const;

    std::future<std::unique_ptr<GlyphAtlas>> atlasLoading_;
    SdlWindow window_;
    std::unique_ptr<GlyphAtlas> atlas_;
    QuadBatch batch_;
    MeshShader meshShader_;
    MeshLibrary meshes_;
    TextPainter text_;
    SpritePainter sprites_;
    UiPainter ui_;
    WorldRenderer world_;
    RenderTarget target_;
    AdvertCardView advert_;
    ConsoleOverlay console_;
    GameHost& host_;  // after the drawing: the game may still boot while that is set up
    InputMapper input_;
    std::unique_ptr<MixerAudio> audio_;
    std::optional<std::filesystem::path> soundContentDir_;  // until the sound is started
    platform::Audio* previousAudio_ = nullptr;
    std::string soundProblem_;
    bool soundReported_ = false;
    std::optional<int> orientation_;
    long long framesPresented_ = 0;
    bool workAfterFirstPicture_ = false;
    bool commonGlyphsPending_ = false;
};
