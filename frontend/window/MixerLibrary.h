#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

// SDL2_mixer, loaded when the sound starts rather than with the program: it brings some thirty
// decoder and sound-server libraries whose loading would otherwise hold up the first frame by
// tens of milliseconds. Holds the few mixer functions the game's sound uses.
class MixerLibrary {
  public:
    // Loads the library (once per process, kept loaded); nullptr with `error` set when it is
    // not installed or lacks a function.
    static const MixerLibrary* load(std::string& error);

    int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
    void (*closeAudio)() = nullptr;
    int (*allocateChannels)(int channels) = nullptr;
    Mix_Chunk* (*loadWav)(SDL_RWops* source, int freeSource) = nullptr;
    void (*freeChunk)(Mix_Chunk* chunk) = nullptr;
    int (*playChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    int (*volume)(int channel, int volume) = nullptr;
    int (*setPanning)(int channel, Uint8 left, Uint8 right) = nullptr;
    int (*haltChannel)(int channel) = nullptr;
    int (*playing)(int channel) = nullptr;
    int (*reserveChannels)(int count) = nullptr;
    int (*querySpec)(int* frequency, Uint16* format, int* channels) = nullptr;
    Mix_Chunk* (*quickLoadRaw)(Uint8* memory, Uint32 length) = nullptr;
};
