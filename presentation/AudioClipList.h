#pragma once

#include <string>
#include <vector>

#include "presentation/AudioClipInfo.h"

// The game's sound clips, by index.
struct AudioClipList {
    std::vector<AudioClipInfo> allSounds;

    // Reads content/<name>.json; a wrong file throws Kestrune::Core::ContentError naming the
    // file and field.
    static AudioClipList Load(const std::string& name = "sounds");
};
