#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// Mesa sets its shader compiler up at the first shader a process compiles, whichever context
// asks (about 8 ms under its software renderer). This thread does that while SDL makes the
// window and its context: it makes a throwaway OpenGL ES context without a display (EGL's
// surfaceless platform, so it asks nothing of the display server the window is waiting on) and
// compiles one small shader, so the window's first program links without the set-up. It keeps
// its context until release(), as the set-up lasts while a context uses it. Where any step is
// missing it does nothing, and the window's first link makes the set-up as before.
class ShaderCompilerWarmup {
  public:
    ShaderCompilerWarmup();
    ~ShaderCompilerWarmup();  // releases and waits for the thread
    ShaderCompilerWarmup(const ShaderCompilerWarmup&) = delete;
    ShaderCompilerWarmup& operator=(const ShaderCompilerWarmup&) = delete;

    // Lets the thread drop its context (the window's programs are linked).
    void release();
    // Whether to start one: Mesa's software renderer was asked for and there are cores to spare.
    static bool worthwhile();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::thread thread_;
};
