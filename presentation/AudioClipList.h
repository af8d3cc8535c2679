#pragma once

#include <string>
#include <vector>

#include "presentation/AudioClipInfo.h"

namespace Kestrune::Core {
class ContentNode;
}

// The game's sound clips, by index.
struct AudioClipList {
    std::vector<AudioClipInfo> allSounds;

    // Reads content/<name>.json; a wrong file throws Kestrune::Core::ContentError naming the
    // file and field.
    static AudioClipList Load(const std::string& name = "sounds");
    static AudioClipList Read(const Kestrune::Core::ContentNode& root);
};
