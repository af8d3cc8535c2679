#include "frontend/window/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <future>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/LocalAdverts.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/LaunchTrace.h"
#include "frontend/headless/SaveFilePaths.h"
#include "frontend/window/StartupWork.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

namespace {

double nowSeconds() {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // Text that ends in a newline gives no empty last line, but empty lines in the middle are
        // kept: "a\n\nb\n" becomes "a", "" and "b".
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

std::unique_ptr<GlyphAtlas> takeAtlas(std::future<std::unique_ptr<GlyphAtlas>>& loading) {
    LaunchTrace::mark("window-open");
    // Blocks until the worker is done and rethrows what it threw, such as FontLocator's message
    // about a missing font.
    std::unique_ptr<GlyphAtlas> atlas = loading.get();
    LaunchTrace::mark("atlas-ready");
    return atlas;
}

SdlWindow::Config windowConfig(const GameWindow::Options& o) {
    SdlWindow::Config c;
    c.width = o.width;
    c.height = o.height;
    c.vsync = o.vsync;
    c.hidden = o.hidden;
    return c;
}

}  // namespace

GameWindow::GameWindow(GameHost& host, const Options& options)
    : GameWindow([&host]() -> GameHost& { return host; }, options) {}

GameWindow::GameWindow(const std::function<GameHost&()>& host, const Options& options)
    :  // The font is read and its common glyphs rasterised while the window opens.
      atlasLoading_(StartupWork::start(
          "kk-font",
          [dir = options.contentDir, later = options.workAfterFirstPicture,
           baked = options.bakedGlyphs] {
              return baked.empty()
                         ? std::make_unique<GlyphAtlas>(FontLocator::find(dir), later)
                         : std::make_unique<GlyphAtlas>(FontLocator::find(dir), later, baked);
          })),
      window_(windowConfig(options)),
      atlas_(takeAtlas(atlasLoading_)),
      batch_(*atlas_),
      meshShader_(RenderTarget::softwareRenderer()),
      text_(*atlas_),
      sprites_(text_),
      ui_(batch_, text_, sprites_),
      world_(meshes_, meshShader_, batch_, text_, ui_),
      target_(options.multisample),
      advert_(text_),
      console_(text_),
      host_(host()),
      input_(host_.input(), window_) {
    // SDL starts with text input on; the game asks for it only while a field has the focus.
    SDL_StopTextInput();
    input_.setInterceptor([this](InputMapper::PointerKind kind, glm::vec2 p) {
        const glm::vec2 screen(window_.drawableSize());
        return advert_.pointer(kind == InputMapper::PointerKind::Press,
                               kind == InputMapper::PointerKind::Release, p, screen,
                               overlayScale());
    });
    if (!atlas_->bakedProblem().empty()) platform::logWarning(atlas_->bakedProblem());
    if (options.advertsWaitForPlayer) letAdvertsWaitForPlayer(host_);
    if (options.sound) soundContentDir_ = options.contentDir;
    workAfterFirstPicture_ = options.workAfterFirstPicture;
    commonGlyphsPending_ = options.workAfterFirstPicture;
    fitScreen();
    LaunchTrace::mark("window-ready");
}

void GameWindow::startSound() {
    // Opened after the first picture is up: loading the mixer and making the clips would
    // otherwise compete with the first frame. It stays silent until its device is open (or for
    // good, without one); the first frame's sounds, if any, are not played.
    audio_ = std::make_unique<MixerAudio>(*soundContentDir_);
    soundContentDir_.reset();
    const bool muted = platform::services().audio && platform::services().audio->isMuted();
    audio_->setMuted(muted);
    // Music the game asked for before the mixer came keeps playing through it.
    if (platform::Audio* before = platform::services().audio; before && !before->music().empty())
        audio_->playMusic(before->music(), before->musicVolume());
    previousAudio_ = platform::services().audio;
    platform::services().audio = audio_.get();
}

void GameWindow::letAdvertsWaitForPlayer(GameHost& host) {
    // Starts from the current options so that only the closing time changes.
    engine::LocalAdvertsOptions adverts = host.engine().local().adverts().options();
    adverts.autoCloseSeconds = 0.0;
    host.engine().local().adverts().setOptions(adverts);
}

GameWindow::~GameWindow() {
    // Only when still installed: a torn-down engine has cleared the registry already.
    if (audio_ && platform::services().audio == audio_.get())
        platform::services().audio = previousAudio_;
}

// Scale 1 is a 540 by 960 drawable and the tighter side decides: 1080 by 1920 gives 2, while 1920
// by 1080 gives min(3.56, 1.125) = 1.125. Below a quarter it stops shrinking.
float GameWindow::overlayScale() const {
    const glm::vec2 d(window_.drawableSize());
    return std::max(0.25f, std::min(d.x / 540.0f, d.y / 960.0f));
}

// Cheap to call often, as it returns at once while the engine's screen already has the drawable's
// size.
void GameWindow::fitScreen() {
    const glm::ivec2 d = window_.drawableSize();
    engine::EngineScreen& screen = host_.engine().screen();
    if (screen.width() == d.x && screen.height() == d.y) return;
    float dpi = 96.0f;
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_.handle()), &ddpi, nullptr, nullptr) ==
            0 &&
        ddpi > 0.0f)
        dpi = ddpi;
    // On a high-density display the drawable has more pixels than the window has units. A 540 wide
    // window with a 1080 wide drawable doubles the figure, from 96 to 192.
    dpi *= static_cast<float>(d.x) / static_cast<float>(window_.windowSize().x);
    screen.resize(d.x, d.y, dpi);
}

void GameWindow::followOrientation() {
    // The game's wish turns the window once per change; the player may resize freely after. The
    // wish the game starts with leaves the window as it was asked for (--width 960 --height 540
    // opens a landscape window, and the layout follows it).
    const platform::ScreenOrientation o = platform::screen().orientation();
    const int now = static_cast<int>(o);
    const bool first = !orientation_;
    if (orientation_ && *orientation_ == now) return;
    orientation_ = now;
    if (first) return;
    const glm::ivec2 w = window_.windowSize();
    const bool wantLandscape = o == platform::ScreenOrientation::LandscapeLeft ||
                               o == platform::ScreenOrientation::LandscapeRight;
    const bool wantPortrait = o == platform::ScreenOrientation::Portrait ||
                              o == platform::ScreenOrientation::PortraitUpsideDown;
    if ((wantLandscape && w.y > w.x) || (wantPortrait && w.x > w.y)) window_.resize(w.y, w.x);
}

// Compares with SDL's own state, so SDL is called only when the focus really changes what is
// wanted.
void GameWindow::followTextInput() {
    const bool want = platform::services().ui && platform::ui().focusedField() != nullptr;
    if (want && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!want && SDL_IsTextInputActive()) SDL_StopTextInput();
}

// Empties the whole queue before acting, so events queued behind a quit are still handled and the
// console toggles at most once per call.
bool GameWindow::pumpEvents() {
    SDL_Event e;
    InputMapper::AppEvents app;
    while (SDL_PollEvent(&e)) input_.handle(e, app);
    if (app.toggleConsole) console_.toggle(nowSeconds());
    if (app.pause) host_.pause(*app.pause);
    return !app.quit;
}

void GameWindow::reportSound() {
    if (audio_) audio_->startPendingMusic();
    if (!audio_ || soundReported_) return;
    if (audio_->failed()) {
        soundProblem_ = audio_->problem();
        platform::logWarning("Sound is off: " + soundProblem_);
        soundReported_ = true;
    } else if (audio_->ready()) {
        soundReported_ = true;
    }
    if (soundReported_)
        for (const std::string& w = audio_->takeWarnings(); const auto& line : splitLines(w))
            platform::logWarning(line);
}

// The order matters: followOrientation may resize the window, so fitScreen comes after it and
// before the engine runs its frame. When the host refuses the frame, neither the GUI broadcast nor
// the text input update takes place.
bool GameWindow::step(double realDelta) {
    // A fresh save's file (several waits for the disk) is made once the first picture is up.
    if (framesPresented_ > 0) host_.makeFreshSaveFile();
    reportSound();
    followOrientation();
    fitScreen();
    if (!host_.frame(realDelta)) return false;
    // The debug overlay's moment, where the developer tools read the frame's keys.
    host_.engine().scenes().broadcastGUI();
    followTextInput();
    return true;
}

void GameWindow::render() {
    // The drawable may have changed since step(), and the target below is sized from it.
    fitScreen();
    const glm::ivec2 size = window_.drawableSize();
    const double now = nowSeconds();
    target_.begin(size);
    world_.draw(size, now);
    if (framesPresented_ == 0) LaunchTrace::mark("first-world-drawn");

    // The screen layer in pixels, at the near plane so it passes the world's depth.
    const glm::vec2 screen(size);
    // Puts the origin at the bottom left with y upwards, one unit per pixel. The next two lines
    // replace the depth row, so z comes out as 0 * z - 1 = -1 for each vertex, whatever its own z.
    glm::mat4 overlay = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
    overlay[2][2] = 0.0f;
    overlay[3][2] = -1.0f;
    WorldRenderer::quadState();
    batch_.begin(overlay);
    if (platform::services().ui)
        for (platform::Canvas* canvas : platform::ui().canvasesInDrawOrder())
            ui_.drawCanvas(*canvas, now);
    // Drawn after the canvases so that the card covers the game's own UI, with the console on top
    // of both.
    advert_.draw(batch_, screen, overlayScale(), now);
    console_.draw(batch_, screen, overlayScale(), now);
    // The batch has to be flushed before the target is resolved, or quads still waiting in it
    // would miss the picture.
    batch_.flush();
    target_.resolve();
    if (framesPresented_ == 0) LaunchTrace::mark("first-render-issued");
}

bool GameWindow::hasContent() {
    return host_.readyToShow();
}

Screenshot::Image GameWindow::capture() const {
    target_.bindForReading();
    return Screenshot::capture(window_.drawableSize());
}

bool GameWindow::saveScreenshot(const std::filesystem::path& file, std::string& error) const {
    if (SaveFilePaths::names(file, host_.engine().local().saveStore().filePath())) {
        error = "the screenshot is not written to " + file.string() + ": that is the game's save";
        return false;
    }
    return Screenshot::writePng(file, capture(), error);
}

void GameWindow::present() {
    window_.swap();
    if (framesPresented_ == 0) LaunchTrace::mark("first-swapped");
    ++framesPresented_;
    // About a twentieth of the common glyphs a frame: they are all in within a second.
    constexpr int kCommonGlyphsPerFrame = 8;
    // From the frame after the first picture: the first picture's own frame is not held up.
    if (commonGlyphsPending_ && framesPresented_ > 1)
        commonGlyphsPending_ = !atlas_->rasteriseCommon(kCommonGlyphsPerFrame);
    if (soundContentDir_ && framesPresented_ > (workAfterFirstPicture_ ? 2 : 0)) startSound();
}
