#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>

// The frame is drawn into a multisampled framebuffer (smooth edges on every mesh), resolved
// into a plain one (which screenshots read) and copied to the window. A resolve must keep the
// colour format, and the window's may differ, hence the plain one in between. Where the
// driver offers no multisampling the frame is drawn to the window directly.
class RenderTarget {
  public:
    // samples < 0: 4 on graphics hardware, none on a software renderer (whose frame rate it
    // would halve). KK_MSAA=N in the environment overrides either.
    explicit RenderTarget(int samples = -1) : requested_(samples) {}
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes (or remakes, on a new size) the buffers and binds them for drawing.
    void begin(glm::ivec2 size);
    // Resolves and copies into the window's framebuffer; the finished frame stays bound for
    // reading.
    void resolve();
    // Binds the finished frame for glReadPixels.
    void bindForReading() const;
    int samples() const { return samples_; }
    static bool softwareRenderer();

  private:
    void release();
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    GLuint fbo_ = 0, color_ = 0;
    glm::ivec2 size_{0};
    int samples_ = 0;
    int requested_ = -1;
    bool failed_ = false;
};
