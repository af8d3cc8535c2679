/*
 * Finds SDL2_mixer at run time and binds the functions MixerAudio calls into one table of
 * pointers, so a machine without the library gets an error text instead of a program that cannot
 * start.
 */
#include "frontend/window/MixerLibrary.h"

#include <mutex>

#include "frontend/window/RuntimeLibrary.h"

// The search runs once per process, and later calls repeat its result, including the same error
// after a failure. `error` is left untouched on success. The returned table is static, so callers
// may keep the pointer and must not delete it.
const MixerLibrary* MixerLibrary::load(std::string& error) {
    static std::once_flag once;
    static MixerLibrary library;
    static bool ok = false;
    static std::string problem;
    std::call_once(once, [] {
        void* handle = RuntimeLibrary::open({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"},
                                            "SDL2_mixer", "libsdl2-mixer-2.0-0", problem);
        if (!handle) return;
        std::string missing;
        RuntimeLibrary::bind(handle, "Mix_OpenAudio", library.openAudio, missing);
        RuntimeLibrary::bind(handle, "Mix_CloseAudio", library.closeAudio, missing);
        RuntimeLibrary::bind(handle, "Mix_AllocateChannels", library.allocateChannels, missing);
        RuntimeLibrary::bind(handle, "Mix_LoadWAV_RW", library.loadWav, missing);
        RuntimeLibrary::bind(handle, "Mix_FreeChunk", library.freeChunk, missing);
        RuntimeLibrary::bind(handle, "Mix_PlayChannelTimed", library.playChannelTimed, missing);
        RuntimeLibrary::bind(handle, "Mix_Volume", library.volume, missing);
        RuntimeLibrary::bind(handle, "Mix_SetPanning", library.setPanning, missing);
        RuntimeLibrary::bind(handle, "Mix_HaltChannel", library.haltChannel, missing);
        RuntimeLibrary::bind(handle, "Mix_Playing", library.playing, missing);
        RuntimeLibrary::bind(handle, "Mix_ReserveChannels", library.reserveChannels, missing);
        RuntimeLibrary::bind(handle, "Mix_QuerySpec", library.querySpec, missing);
        RuntimeLibrary::bind(handle, "Mix_QuickLoad_RAW", library.quickLoadRaw, missing);
        // Checked after the last bind, and `ok` is set only beyond it, so a partly bound table is
        // never returned.
        if (!missing.empty()) {
            problem = "SDL2_mixer lacks " + missing;
            return;
        }
        ok = true;
    });
    if (!ok) error = problem;
    return ok ? &library : nullptr;
}
