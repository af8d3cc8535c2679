// bare_web_page: the yardstick of the web page's start. Built by the same toolchain as the game,
// it opens the same SDL window on the page's canvas with the same OpenGL ES 3.0 (WebGL 2)
// context, clears it in its first animation callback, and prints "bare: frame shown" with the
// time since the page's navigation began, as the game's page prints its readiness line.
// tools/web_bench.sh loads the two pages in turn.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

namespace {

SDL_Window* window = nullptr;

void frame() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.12f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::printf("bare: frame shown\n");
    std::fflush(stdout);
    emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_web_page: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    // The attributes and flags of frontend/window/SdlWindow.cpp.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window =
        SDL_CreateWindow("bare_web_page", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window || !SDL_GL_CreateContext(window)) {
        std::fprintf(stderr, "bare_web_page: no WebGL 2 context: %s\n", SDL_GetError());
        return 1;
    }
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
