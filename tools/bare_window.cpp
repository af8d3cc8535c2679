// bare_window: the yardstick of the game's launch time. It opens the same SDL window with the
// same OpenGL ES 3.0 context as the game (portrait 540x960, resizable, high-DPI, vsync),
// clears it once, presents that frame and exits. Prints the wall clock at the presented frame
// ("first-frame-epoch-ns N"), as the game does with --report-fps; tools/launch_bench.sh compares.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "frontend/window/SessionBus.h"

namespace {

// Wall-clock time in nanoseconds since the epoch, so a launcher that read the clock before
// starting this process can tell how long the launch took.
long long epochNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// With KK_LAUNCH_TRACE set, marks the moments of its start-up on standard error as the game
// does ("launch-phase <name> <epoch ns>"), under the game's names for the same moments, so the
// benchmark can set the two side by side.
void mark(const char* phase) {
    static const bool enabled = [] {
        const char* v = std::getenv("KK_LAUNCH_TRACE");
        return v && *v && *v != '0';
    }();
    if (enabled) std::fprintf(stderr, "launch-phase %s %lld\n", phase, epochNanoseconds());
}

}  // namespace

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    mark("main");
    SessionBus::settleAddress();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    mark("sdl-video-ready");
    // The attributes and flags of frontend/window/SdlWindow.cpp.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow(
        "bare_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "bare_window: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    mark("window-made");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "bare_window: no OpenGL ES 3.0 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    mark("window-open");
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.12f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    mark("first-swapped");
    glFinish();
    std::printf("first-frame-epoch-ns %lld\n", epochNanoseconds());
    std::printf("bare_window: %dx%d, %s\n", w, h,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
