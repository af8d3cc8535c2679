#pragma once

#include <string>
#include <vector>

#include "presentation/AudioClipInfo.h"
#include "presentation/SoundAction.h"

namespace Kestrune::Core {
class ContentNode;
}

// The game's sound clips, by index (buttons name theirs by index), the sound of each player
// action, and the music loop.
struct AudioClipList {
    std::vector<AudioClipInfo> allSounds;
    std::vector<SoundAction> actions;
    std::string musicClip;  // "" for no music
    float musicVolume = 0.0f;

    const SoundAction* Find(std::string_view action) const;

    // Reads content/<name>.json; a wrong file throws Kestrune::Core::ContentError naming the
    // file and field.
    static AudioClipList Load(const std::string& name = "sounds");
    static AudioClipList Read(const Kestrune::Core::ContentNode& root);
};
