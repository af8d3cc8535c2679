#include "frontend/window/LeakSuppressions.h"

#include <dlfcn.h>

#include "frontend/window/GraphicsLibraries.h"

#if defined(__SANITIZE_ADDRESS__)
#define KK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KK_LEAK_CHECKED 1
#endif
#endif

#ifdef KK_LEAK_CHECKED
// Read by the sanitizers at start, under ASAN_OPTIONS. The runtime keeps its own list of the
// thread-local blocks of the libraries loaded at run time (Mesa's driver, the sound and font
// libraries), and guesses each block's bounds from a header that older C libraries put before
// it: a block that happens to start 16 bytes past a page gets made-up bounds, and the leak
// checker's scan of them at exit crashes ("Tracer caught signal 11") now and then, after a run
// that passed. Without that list the blocks are heap memory reached like any other.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// Read by LeakSanitizer at start; LSAN_OPTIONS=suppressions=FILE can add more.
extern "C" const char* __lsan_default_suppressions() {
    // Each pattern matches as a substring, so a name without a suffix covers its variants too.
    return "leak:libGLX_mesa.so\n"
           "leak:libGLX.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libEGL\n"
           "leak:libglapi\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libxcb\n"
           "leak:libSDL2\n"
           "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libasound\n"
           "leak:libpulse\n"
           "leak:libdbus\n";
}
#endif

void LeakSuppressions::keepGraphicsLibrariesLoaded() {
#ifdef KK_LEAK_CHECKED
    // The static initialiser runs once, however often this is called.
    static const bool loaded = [] {
        dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
        GraphicsLibraries::load(RTLD_NODELETE);
        return true;
    }();
    (void)loaded;
#endif
}
