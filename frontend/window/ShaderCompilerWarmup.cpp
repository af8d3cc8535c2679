/*
 * Compiles one tiny shader on a thread of its own, in a private EGL context with no window or
 * surface, so that the driver's compiler is already set up when the window needs it. The
 * constructor starts run(), which binds EGL, makes the context, compiles and then sleeps until
 * release() sets the shared flag; the same thread then takes the context down. The destructor
 * releases and joins. A failed step ends the work quietly, as nothing depends on its result.
 */
#include "frontend/window/ShaderCompilerWarmup.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/ThreadCensus.h"
#include "frontend/headless/LaunchTrace.h"
#include "frontend/window/RuntimeLibrary.h"

namespace {

// EGL's calls, bound at run time: the program does not link EGL, and the window does not use it.
struct Egl {
    // Also the way to the extension and GL functions that run() calls, which are not bound by name
    // from the library.
    PFNEGLGETPROCADDRESSPROC procAddress = nullptr;
    PFNEGLQUERYSTRINGPROC queryString = nullptr;
    PFNEGLINITIALIZEPROC initialize = nullptr;
    PFNEGLTERMINATEPROC terminate = nullptr;
    PFNEGLBINDAPIPROC bindApi = nullptr;
    PFNEGLCREATECONTEXTPROC createContext = nullptr;
    PFNEGLDESTROYCONTEXTPROC destroyContext = nullptr;
    PFNEGLMAKECURRENTPROC makeCurrent = nullptr;

    // True when all eight functions were found. The texts in `problem` and `missing` go
    // unreported, since the warm-up is optional.
    bool bind() {
        std::string problem, missing;
        void* egl = RuntimeLibrary::open({"libEGL.so.1"}, "EGL", "libegl1", problem);
        if (!egl) return false;
        RuntimeLibrary::bind(egl, "eglGetProcAddress", procAddress, missing);
        RuntimeLibrary::bind(egl, "eglQueryString", queryString, missing);
        RuntimeLibrary::bind(egl, "eglInitialize", initialize, missing);
        RuntimeLibrary::bind(egl, "eglTerminate", terminate, missing);
        RuntimeLibrary::bind(egl, "eglBindAPI", bindApi, missing);
        RuntimeLibrary::bind(egl, "eglCreateContext", createContext, missing);
        RuntimeLibrary::bind(egl, "eglDestroyContext", destroyContext, missing);
        RuntimeLibrary::bind(egl, "eglMakeCurrent", makeCurrent, missing);
        return missing.empty();
    }
};

// Matches whole names in a space-separated list: looking for EGL_KHR_image passes over
// EGL_KHR_image_base, where '_' follows, and goes on. A null list holds nothing; `name` must not
// be empty.
bool hasExtension(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// A shader in the window's language (OpenGL ES 3.00).
const char* const kShader =
    "#version 300 es\nprecision mediump float;\nout vec4 c;\n"
    "void main() { c = vec4(1.0); }\n";

}  // namespace

bool ShaderCompilerWarmup::worthwhile() {
    // A hardware driver sets its compiler up in a fraction of the time, and on two cores the
    // thread would take the window's own.
    const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty and "0" mean no; any other value counts as yes. hardware_concurrency() may
    // return 0 when the count is unknown, which also means no.
    return software && *software && std::strcmp(software, "0") != 0 &&
           std::thread::hardware_concurrency() >= 3;
}

// The thread uses the mutex, the condition and the flag at once, so thread_ must stay the last
// member declared. worthwhile() is not asked here; that is up to the owner.
ShaderCompilerWarmup::ShaderCompilerWarmup() : thread_([this] { run(); }) {}

ShaderCompilerWarmup::~ShaderCompilerWarmup() {
    // Without this the join would wait for ever on a thread asleep in run().
    release();
    thread_.join();
}

void ShaderCompilerWarmup::release() {
    {
        // Setting the flag under the lock keeps the thread from missing it between its test and
        // its sleep. A release that comes before the wait is kept too, and repeated calls do no
        // harm.
        std::lock_guard<std::mutex> lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
}

void ShaderCompilerWarmup::run() {
    engine::ThreadCensus::name("kk-shaders");
    Egl egl;
    if (!egl.bind()) return;
    // Client extensions can be read before there is a display; the platform must be known before
    // one is asked for on it.
    if (!hasExtension(egl.queryString(EGL_NO_DISPLAY, EGL_EXTENSIONS),
                      "EGL_MESA_platform_surfaceless"))
        return;
    auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        egl.procAddress("eglGetPlatformDisplayEXT"));
    if (!platformDisplay) return;
    EGLDisplay display =
        platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !egl.initialize(display, &major, &minor)) return;
    const char* extensions = egl.queryString(display, EGL_EXTENSIONS);
    EGLContext context = EGL_NO_CONTEXT;
    // The first extension allows a context to be current without surfaces, the second one to be
    // made without a config; both are used below.
    if (hasExtension(extensions, "EGL_KHR_surfaceless_context") &&
        hasExtension(extensions, "EGL_KHR_no_config_context") && egl.bindApi(EGL_OPENGL_ES_API)) {
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        context = egl.createContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    }
    if (context != EGL_NO_CONTEXT &&
        egl.makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        auto create = reinterpret_cast<PFNGLCREATESHADERPROC>(egl.procAddress("glCreateShader"));
        auto source = reinterpret_cast<PFNGLSHADERSOURCEPROC>(egl.procAddress("glShaderSource"));
        auto compile = reinterpret_cast<PFNGLCOMPILESHADERPROC>(egl.procAddress("glCompileShader"));
        auto remove = reinterpret_cast<PFNGLDELETESHADERPROC>(egl.procAddress("glDeleteShader"));
        // If a function is missing the compile is skipped, but the thread still waits and cleans
        // up in the same way.
        if (create && source && compile && remove) {
            const GLuint shader = create(GL_FRAGMENT_SHADER);
            source(shader, 1, &kShader, nullptr);
            // The compile status is not read: the shader is thrown away and just the set-up it
            // causes matters.
            compile(shader);
            remove(shader);
            LaunchTrace::mark("compiler-ready");
        }
        std::unique_lock<std::mutex> lock(mutex_);
        released_.wait(lock, [this] { return release_; });
        // The teardown needs no shared state, so the lock is not held during the driver's calls.
        lock.unlock();
        // A context that is still current would be destroyed only once it stops being so; it is
        // let go first, on the thread that holds it.
        egl.makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    // Also reached when making the context or making it current failed, so an initialized display
    // is terminated on each path from here.
    if (context != EGL_NO_CONTEXT) egl.destroyContext(display, context);
    egl.terminate(display);
}
