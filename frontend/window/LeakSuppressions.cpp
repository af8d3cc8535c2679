// The window tests load the system's graphics, X11, font and sound libraries, which keep
// allocations for the life of the process; only leaks of our own code fail a sanitizer run.
// Those libraries are kept loaded to the end (never unloaded by SDL or Mesa), so the leak
// report can name them and the suppressions below can match.
#include <dlfcn.h>

#include <string>

extern "C" const char* __lsan_default_suppressions() {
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

namespace {

struct KeepGraphicsLibrariesLoaded {
    KeepGraphicsLibrariesLoaded() {
        const char* names[] = {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "libglapi.so.0"};
        for (const char* name : names) dlopen(name, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
        for (const char* dir :
             {"/usr/lib/x86_64-linux-gnu/dri/", "/usr/lib/dri/", "/usr/lib64/dri/"}) {
            const std::string path = std::string(dir) + "swrast_dri.so";
            if (dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL)) break;
        }
    }
} keepLoaded;

}  // namespace
