#include "frontend/web/WebGame.h"

#include <GLES3/gl3.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <utility>

#include "engine/SqliteSaveStore.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/LaunchTrace.h"
#include "frontend/headless/PlayerInput.h"
#include "frontend/headless/ScriptParser.h"
#include "frontend/headless/ScriptRunner.h"
#include "frontend/headless/StateDump.h"
#include "frontend/web/WebSaveSync.h"
#include "frontend/window/GameWindow.h"
#include "platform/Camera.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"

namespace {

// A long stall (a busy phone, a debugger) is not replayed as one huge step.
constexpr double kLongestStep = 0.1;
// Until the game has something to show, the canvas is left as it is for this long at most.
constexpr double kEmptyFramesFor = 0.5;
// Most frames stepped at once waiting for the board; a game that shows nothing by then goes on
// one frame per callback.
constexpr int kMostSettleFrames = 30;

double nowSeconds() {
    return emscripten_get_now() / 1000.0;
}

// clang-format off
// Whether the page's WebGL draws in software (SwiftShader, llvmpipe): the browser hides its
// renderer's name behind "WebKit WebGL", and only its debug extension tells.
EM_JS(int, kk_software_webgl, (), {
    var gl = Module.ctx;
    var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});

EM_JS(void, kk_page_say, (const char* kind, const char* text), {
    if (Module.kkSay) Module.kkSay(UTF8ToString(kind), UTF8ToString(text));
});
// clang-format on

}  // namespace

WebGame::WebGame(LaunchOptions options) : options_(std::move(options)) {
    WebSaveSync::start(options_.saveDir.string());
}

WebGame::~WebGame() = default;

void WebGame::fail(const std::string& why) {
    phase_ = Phase::Failed;
    std::cerr << "kestrune-keys: " << why << std::endl;
    kk_page_say("failed", why.c_str());
    emscripten_cancel_main_loop();
}

void WebGame::boot() {
    if (WebSaveSync::state() == WebSaveSync::State::Refused) {
        const std::string why = WebSaveSync::refusal();
        std::cerr << "kestrune-keys: the browser refused to keep the save (" << why
                  << "); this session's progress is kept in memory only and will not be saved."
                  << std::endl;
        kk_page_say("storage-refused", why.c_str());
    }
    LaunchTrace::mark("save-loaded");
    try {
        host_ = std::make_unique<GameHost>(options_);
        LaunchTrace::mark("engine-made");
        if (!host_->boot()) {
            fail("the game could not start (see the log above).");
            return;
        }
        // Each committed action reaches the browser's storage after its frame: a phone's
        // browser may drop a page without a word, and the page's writes are already at most
        // one a frame (WebSaveSync), so the store does not hold saves back to commit them
        // together.
        host_->engine().local().saveStore().setCoalesceSeconds(0.0);
        LaunchTrace::mark("game-booted");
        GameWindow::Options wo;
        wo.contentDir = options_.contentDir;
        // The canvas is sized by the page; the window takes the size it is given there.
        wo.width = options_.width;
        wo.height = options_.height;
        wo.workAfterFirstPicture = true;
        wo.bakedGlyphs = options_.contentDir / "fonts" / "glyph-atlas.bin";
        window_ = std::make_unique<GameWindow>(*host_, wo);
        // As on the desktop, a software renderer draws without multisampling (it would cost
        // several times the frame); the player's own KK_MSAA still decides first.
        if (kk_software_webgl()) setenv("KK_MSAA", "0", 0);
    } catch (const std::exception& e) {
        fail(e.what());
        return;
    }
    openedSeconds_ = nowSeconds();
    phase_ = Phase::Playing;
}

void WebGame::frame() {
    switch (phase_) {
        case Phase::LoadingSave:
            if (WebSaveSync::state() == WebSaveSync::State::Loading) return;
            boot();
            if (phase_ == Phase::Playing) play();
            return;
        case Phase::Playing:
            play();
            return;
        case Phase::Failed:
            return;
    }
}

void WebGame::play() {
    window_->pumpEvents();  // a page is never closed from inside: the tab just goes
    if (hidden_ || window_->paused()) {
        lastSeconds_ = -1.0;
        WebSaveSync::afterFrame();
        return;
    }
    const double now = nowSeconds();
    const double dt = lastSeconds_ < 0.0 ? 0.0 : std::clamp(now - lastSeconds_, 0.0, kLongestStep);
    struct Timed {
        WebGame& game;
        double start = nowSeconds();
        ~Timed() {
            if (!game.measuring_) return;
            // WebGL's finish does not wait; reading a pixel back does, for everything drawn.
            unsigned char pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            game.stats_.add(nowSeconds() - start);
        }
    } timed{*this};
    lastSeconds_ = now;
    if (!window_->step(dt)) return;
    // Until the board can be shown its first frames are stepped back to back, as the desktop's
    // boot thread steps them, so the first picture waits for no further animation callbacks.
    for (int i = 0; !boardShown_ && i < kMostSettleFrames && !window_->hasContent(); ++i) {
        const double t = nowSeconds();
        if (!window_->step(std::clamp(t - lastSeconds_, 0.0, kLongestStep))) return;
        lastSeconds_ = t;
    }
    if (window_->hasContent() || now - openedSeconds_ > kEmptyFramesFor) {
        window_->render();
        window_->present();
        if (!boardShown_ && window_->hasContent() && platform::Camera::main()) {
            boardShown_ = true;
            // The page's scripts (and the browser tests) wait for this line.
            std::cout << "kestrune-keys: board shown" << std::endl;
            kk_page_say("ready", "");
        }
    }
    WebSaveSync::afterFrame();
}

void WebGame::pageHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    lastSeconds_ = -1.0;
    if (phase_ != Phase::Playing) return;
    // The app goes to the background: the game saves as it pauses, and the save is written out
    // now, as a hidden page gets no more frames.
    host_->pause(hidden);
    WebSaveSync::afterFrame();
}

std::string WebGame::dump() {
    if (phase_ != Phase::Playing) return R"({"error":"the game is not running yet"})";
    return StateDump::text(host_->stateDump().build(true));
}

std::string WebGame::run(const std::string& commands) {
    nlohmann::json answer;
    if (phase_ != Phase::Playing) {
        answer = {{"passed", false}, {"failure", "the game is not running yet"}, {"output", ""}};
        return answer.dump();
    }
    const ParsedScript script = ScriptParser::parse(commands, "page");
    if (!script.ok()) {
        answer = {{"passed", false}, {"failure", script.error}, {"output", ""}};
        return answer.dump();
    }
    std::ostringstream out, notes;
    PlayerInput player(host_->input());
    ScriptRunner runner(*host_, player, out, notes);
    const ScriptResult result = runner.run(script);
    answer = {{"passed", result.passed},
              {"failure", result.failure},
              {"output", out.str() + notes.str()}};
    // What the commands committed is written out as after any frame.
    WebSaveSync::afterFrame();
    return StateDump::text(answer);
}

std::string WebGame::where(const std::string& name) {
    nlohmann::json answer = {{"found", false}, {"onScreen", false}};
    if (phase_ != Phase::Playing) return answer.dump();
    const platform::SceneObject* object = platform::scenes().findObject(name);
    if (!object) return answer.dump();
    answer["found"] = true;
    std::string why;
    if (const std::optional<glm::vec2> p = PlayerInput::tapPoint(*object, why)) {
        answer["onScreen"] = true;
        answer["x"] = p->x;
        answer["y"] = static_cast<float>(platform::screen().height()) - p->y;
    } else {
        answer["why"] = why;
    }
    answer["screen"] = {platform::screen().width(), platform::screen().height()};
    return StateDump::text(answer);
}

void WebGame::measureFrames(bool on) {
    measuring_ = on;
    stats_ = FrameStats();
}

std::string WebGame::frameStats() const {
    const double frames = static_cast<double>(stats_.count());
    nlohmann::json answer = {{"frames", stats_.count()},
                             {"meanMs", frames > 0 ? stats_.totalSeconds() / frames * 1000.0 : 0.0},
                             {"p95Ms", stats_.percentile(0.95) * 1000.0},
                             {"slowestMs", stats_.percentile(1.0) * 1000.0},
                             {"summary", stats_.summary()}};
    return answer.dump();
}

bool WebGame::savePending() {
    if (phase_ != Phase::Playing) return false;
    engine::SqliteSaveStore& store = host_->engine().local().saveStore();
    // A store that moved to memory (a failing storage) has nothing more on its way there; a
    // fresh save still to get its file has.
    const bool onItsWay = store.writesToFile() || store.freshFilePending();
    return (onItsWay && store.savesCommitted() != store.savesMade()) || WebSaveSync::pending();
}
