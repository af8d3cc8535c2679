/*
 * Owns the framebuffers behind a frame: begin() binds a multisampled buffer with depth for
 * drawing, and resolve() carries its colour through a plain buffer to the window. They share the
 * names kept in the fields, where zero also stands for the window's own framebuffer, so the same
 * calls work when no buffers could be made. Call begin() before drawing and resolve() once the
 * frame is done; both need a current GL context.
 */
#include "frontend/window/RenderTarget.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The environment goes first, then the constructor's number, then a default by renderer. Text that
// is no number reads as 0, which turns multisampling off, and 40 is cut to 16.
int wantedSamples(int requested) {
    if (const char* v = std::getenv("KK_MSAA"); v && *v) return std::clamp(std::atoi(v), 0, 16);
    if (requested >= 0) return requested;
    return RenderTarget::softwareRenderer() ? 0 : 4;
}

}  // namespace

// Without a current context there is no renderer string, and the answer is false, as for hardware.
bool RenderTarget::softwareRenderer() {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SWR", "Software"})
        if (std::strstr(r, name)) return true;
    return false;
}

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::release() {
    GLuint renderbuffers[] = {msColor_, msDepth_, color_};
    for (GLuint& r : renderbuffers)
        if (r) glDeleteRenderbuffers(1, &r);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    // Zeroed names let release() run twice and tell begin() that there is nothing to reuse.
    msFbo_ = msColor_ = msDepth_ = fbo_ = color_ = 0;
    samples_ = 0;
}

void RenderTarget::begin(glm::ivec2 size) {
    if (!failed_ && (size != size_ || !msFbo_)) {
        release();
        size_ = size;
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const int samples = std::min(wantedSamples(requested_), static_cast<int>(maxSamples));
        // One sample smooths nothing, so 0 and 1 both end in drawing to the window directly.
        bool ok = samples >= 2;
        if (ok) {
            glGenFramebuffers(1, &msFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
            glGenRenderbuffers(1, &msColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      msColor_);
            glGenRenderbuffers(1, &msDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                             size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      msDepth_);
            ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        if (ok) {
            glGenFramebuffers(1, &fbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
            glGenRenderbuffers(1, &color_);
            glBindRenderbuffer(GL_RENDERBUFFER, color_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      color_);
            ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        if (ok) {
            samples_ = samples;
        } else {
            // Half-made buffers go, and failed_ stops later frames from trying again, even at a
            // new size.
            release();
            failed_ = true;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glViewport(0, 0, size.x, size.y);
}

void RenderTarget::resolve() {
    if (msFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        // A multisample resolve needs the same rectangle on both sides, so it cannot scale.
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    bindForReading();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

void RenderTarget::bindForReading() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
}
