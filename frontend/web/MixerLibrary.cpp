#include "frontend/window/MixerLibrary.h"

// The page links SDL2_mixer into its wasm: the functions are there from the start. A function
// added to MixerLibrary must be set here too, or the sound would call a null one.
static_assert(sizeof(MixerLibrary) == 13 * sizeof(void (*)()),
              "MixerLibrary has a function this file does not set");

const MixerLibrary* MixerLibrary::load(std::string&) {
    static const MixerLibrary library = [] {
        MixerLibrary l;
        l.openAudio = &Mix_OpenAudio;
        l.closeAudio = &Mix_CloseAudio;
        l.allocateChannels = &Mix_AllocateChannels;
        l.loadWav = &Mix_LoadWAV_RW;
        l.freeChunk = &Mix_FreeChunk;
        l.playChannelTimed = &Mix_PlayChannelTimed;
        l.volume = &Mix_Volume;
        l.setPanning = &Mix_SetPanning;
        l.haltChannel = &Mix_HaltChannel;
        l.playing = &Mix_Playing;
        l.reserveChannels = &Mix_ReserveChannels;
        l.querySpec = &Mix_QuerySpec;
        l.quickLoadRaw = &Mix_QuickLoad_RAW;
        return l;
    }();
    return &library;
}
