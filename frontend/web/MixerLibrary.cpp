#include "frontend/window/MixerLibrary.h"

// The page links SDL2_mixer into its wasm: the functions are there from the start.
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
        return l;
    }();
    return &library;
}
