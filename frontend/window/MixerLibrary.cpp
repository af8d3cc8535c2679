#include "frontend/window/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace {

template <class F>
bool bind(void* library, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(dlsym(library, name));
    if (!out) missing += std::string(missing.empty() ? "" : ", ") + name;
    return out != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::load(std::string& error) {
    static std::once_flag once;
    static MixerLibrary library;
    static bool ok = false;
    static std::string problem;
    std::call_once(once, [] {
        void* handle = nullptr;
        for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
            if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!handle) {
            const char* why = dlerror();
            problem = std::string("SDL2_mixer is not installed (") + (why ? why : "not found") +
                      "); install libsdl2-mixer-2.0-0";
            return;
        }
        std::string missing;
        bind(handle, "Mix_OpenAudio", library.openAudio, missing);
        bind(handle, "Mix_CloseAudio", library.closeAudio, missing);
        bind(handle, "Mix_AllocateChannels", library.allocateChannels, missing);
        bind(handle, "Mix_LoadWAV_RW", library.loadWav, missing);
        bind(handle, "Mix_FreeChunk", library.freeChunk, missing);
        bind(handle, "Mix_PlayChannelTimed", library.playChannelTimed, missing);
        bind(handle, "Mix_Volume", library.volume, missing);
        bind(handle, "Mix_SetPanning", library.setPanning, missing);
        bind(handle, "Mix_HaltChannel", library.haltChannel, missing);
        if (!missing.empty()) {
            problem = "SDL2_mixer lacks " + missing;
            return;
        }
        ok = true;
    });
    if (!ok) error = problem;
    return ok ? &library : nullptr;
}
