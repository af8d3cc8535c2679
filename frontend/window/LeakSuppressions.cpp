/*
 * In AddressSanitizer builds, names the libraries whose leaks are left out of the report and pins
 * the graphics libraries in memory; in other builds the method is empty.
 */
#include "frontend/window/LeakSuppressions.h"

#include <dlfcn.h>

#include "frontend/window/GraphicsLibraries.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro tested above; Clang answers through __has_feature.
#define KK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KK_LEAK_CHECKED 1
#endif
#endif

#ifdef KK_LEAK_CHECKED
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
