#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "frontend/window/GraphicsDriver.h"

struct SDL_Window;

// The game's SDL window with its OpenGL ES 3.0 context: portrait by default, resizable,
// high-DPI aware, vsync where the display offers it. Construction throws std::runtime_error
// with a message that says what is missing (no display, no GLES 3 driver).
class SdlWindow {
  public:
    struct Config {
        std::string title = "kestrune-keys";
        int width = 540;  // window size in screen coordinates
        int height = 960;
        bool vsync = true;
        bool hidden = false;  // tests may keep it off screen
    };

    explicit SdlWindow(const Config& config);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    unsigned int id() const;
    // Pixels of the GL drawable (larger than the window size on high-DPI screens).
    glm::ivec2 drawableSize() const;
    // The window in screen coordinates, as mouse events count them.
    glm::ivec2 windowSize() const;
    void resize(int width, int height);
    // Whether the swap waits for the display (vsync took).
    bool vsync() const { return vsync_; }
    void swap();

  private:
    GraphicsDriver driver_;  // first: it sees SDL start
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};
