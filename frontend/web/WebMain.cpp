// kestrune-keys in a browser page: the page's script calls main once, then the game plays one
// frame per animation callback (WebGame). The functions below are the page's handles on it.
#include <emscripten.h>

#include <memory>
#include <random>
#include <string>

#include "frontend/headless/LaunchOptions.h"
#include "frontend/web/WebGame.h"

namespace {

std::unique_ptr<WebGame> game;
std::string answer;  // the last text handed to the page, kept until the next call

void frame() {
    game->frame();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kk_web_dump() {
    answer = game ? game->dump() : std::string(R"({"error":"no game"})");
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kk_web_run(const char* commands) {
    answer = game ? game->run(commands ? commands : "") : std::string(R"({"passed":false})");
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kk_web_where(const char* name) {
    answer = game ? game->where(name ? name : "") : std::string(R"({"found":false})");
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void kk_web_measure_frames(int on) {
    if (game) game->measureFrames(on != 0);
}

EMSCRIPTEN_KEEPALIVE const char* kk_web_frame_stats() {
    answer = game ? game->frameStats() : std::string("{}");
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int kk_web_save_pending() {
    return game && game->savePending() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void kk_web_page_hidden(int hidden) {
    if (game) game->pageHidden(hidden != 0);
}

}  // extern "C"

int main() {
    LaunchOptions options;
    options.contentDir = "/content";
    options.saveDir = "/save";
    std::random_device rd;
    options.seed = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    // The player's first picture comes before a fresh save's file is made, as on the desktop.
    options.freshSaveFileLater = true;
    // The canvas's size in CSS pixels; SDL sizes its drawable by the device's pixel ratio.
    options.width = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.clientWidth)); });
    options.height = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.clientHeight)); });
    game = std::make_unique<WebGame>(options);
    // The save was read before main (the page's script holds main back for it), so the game
    // boots and draws its first frame now rather than an animation callback later; then one
    // frame per animation callback, and main returns while the page keeps the game.
    game->frame();
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
