/*
 * Loads shared libraries with dlopen, trying the names in order, and finds their functions with
 * dlsym.
 */
#include "frontend/window/RuntimeLibrary.h"

#include <dlfcn.h>

void* RuntimeLibrary::open(std::initializer_list<const char*> names, const std::string& what,
                           const std::string& package, std::string& problem) {
    for (const char* name : names)
        if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return handle;
    // dlerror tells of the latest failure, so the reason belongs to the last name tried.
    const char* why = dlerror();
    problem = what + " is not installed (" + (why ? why : "not found") + "); install " + package;
    return nullptr;
}

void* RuntimeLibrary::lookup(void* library, const char* name) {
    return dlsym(library, name);
}
