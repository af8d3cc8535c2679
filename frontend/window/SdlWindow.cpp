#include "frontend/window/SdlWindow.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "frontend/headless/LaunchTrace.h"

SdlWindow::SdlWindow(const Config& config) {
    // A click that focuses the window also plays: the finger never has to tap twice.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The game's own handlers (StopSignals) hear SIGINT and SIGTERM; SDL's would keep a handler
    // the shell set to "ignore" and turn a signal into a close only while events are pumped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The order of the start-up lets the graphics driver load while SDL talks to the display.
    // The program loader takes one lock for a whole library load, so SDL's own loads (its
    // session bus library, when it first starts) would wait for the driver's: SDL starts first,
    // the driver then loads on a thread while SDL's video connects to the display and reads
    // its keyboard, which loads nothing.
    SDL_Init(0);
    LaunchTrace::mark("sdl-started");
    driver_.startLoading();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot open a window (SDL video: ") + SDL_GetError() +
                                 "); is a display available? Use --headless to play without one");
    LaunchTrace::mark("sdl-video-ready");
    driver_.videoStarted();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (!window_) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + why);
    }
    LaunchTrace::mark("window-made");
    SDL_SetWindowMinimumSize(window_, 180, 320);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
#ifdef __EMSCRIPTEN__
        // Said to a player on a phone or a browser, not to someone at a terminal.
        throw std::runtime_error(
            "this browser cannot draw the game: it gives the page no WebGL 2 (" + why +
            "). An up-to-date browser with its hardware acceleration on can.");
#else
        throw std::runtime_error("no OpenGL ES 3.0 context (" + why +
                                 "); install Mesa's drivers (libgl1-mesa-dri) or use --headless");
#endif
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync first, then plain vsync; without either the loop paces itself.
    if (config.vsync)
        vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);
}

SdlWindow::~SdlWindow() {
    driver_.stop();  // the warm-up's context goes before the window's
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

unsigned int SdlWindow::id() const {
    return SDL_GetWindowID(window_);
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

void SdlWindow::resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(window_);
    // The programs of the first picture are linked by now.
    driver_.firstFrameShown();
}
