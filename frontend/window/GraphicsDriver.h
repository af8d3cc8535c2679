#pragma once

#include <memory>

// What the graphics driver needs around the window's opening. On the desktop Mesa's driver, a
// big library, loads on a thread while SDL's video connects to the display (GraphicsLibraries),
// and under its software renderer another thread sets the shader compiler up meanwhile
// (ShaderCompilerWarmup), until the first picture is up. A browser's WebGL comes with the page:
// there, nothing is loaded or warmed.
class GraphicsDriver {
  public:
    // Before anything of SDL starts (a sanitizer build keeps the libraries loaded from here on).
    GraphicsDriver();
    ~GraphicsDriver();  // ends the warm-up
    GraphicsDriver(const GraphicsDriver&) = delete;
    GraphicsDriver& operator=(const GraphicsDriver&) = delete;

    // SDL has started (no subsystem yet): the driver starts loading.
    void startLoading();
    // SDL's video is up: waits for the driver, then warms the compiler where that pays.
    void videoStarted();
    // The first frame has been swapped: its programs are linked, the warm-up can end.
    void firstFrameShown();
    // The window closes: the warm-up ends and its thread is joined.
    void stop();

  private:
    struct Start;
    std::unique_ptr<Start> start_;
};
