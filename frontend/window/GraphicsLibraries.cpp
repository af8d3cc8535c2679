#include "frontend/window/GraphicsLibraries.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ThreadCensus.h"

namespace {

// Where Mesa looks for its driver: LIBGL_DRIVERS_PATH first (':'-separated), then the folders
// distributions install it in.
std::vector<std::string> driverFolders() {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path) {
        std::string list = path;
        size_t start = 0;
        while (start <= list.size()) {
            const size_t end = std::min(list.find(':', start), list.size());
            if (end > start) folders.push_back(list.substr(start, end - start) + "/");
            start = end + 1;
        }
    }
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/dri/", "/usr/lib/dri/", "/usr/lib64/dri/"})
        folders.emplace_back(dir);
    return folders;
}

}  // namespace

void GraphicsLibraries::load(int extraFlags) {
    const int flags = RTLD_NOW | RTLD_GLOBAL | extraFlags;
    // The driver first: the loader looks each of its symbols up in every library loaded before
    // it, and the GLX libraries would add a dozen to that search.
    for (const std::string& dir : driverFolders())
        if (dlopen((dir + "swrast_dri.so").c_str(), flags)) break;
    for (const char* name : {"libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0"})
        dlopen(name, flags);
}

std::future<void> GraphicsLibraries::loadInBackground() {
    return std::async(std::launch::async, [] {
        engine::ThreadCensus::name("kk-gl-driver");
        load(0);
    });
}
