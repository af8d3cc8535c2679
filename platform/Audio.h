#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/Platform.h"

namespace platform {

// One clip to play once: where, how loud, at which pitch (1 = as made; 2 = an octave up), and
// at most how many voices of this clip may sound at once (0: no limit of its own). A clip
// beyond its voices is skipped, so a burst of the same sound never stacks into noise.
struct ClipPlay {
    std::string clip;
    glm::vec3 position{0.0f};
    float volume = 1.0f;
    float pitch = 1.0f;
    int maxVoices = 0;
};

// Sound output: one-shot clips by name, played at a world position, and one music loop.
class Audio {
  public:
    virtual ~Audio() = default;
    // volume in [0, 1].
    virtual void playClipAtPoint(std::string clipName, glm::vec3 position, float volume) = 0;
    virtual void play(const ClipPlay& clip) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;
    // The loop played under the game until stopped; asking for the loop already playing
    // changes only its volume.
    virtual void playMusic(const std::string& clipName, float volume) = 0;
    virtual void stopMusic() = 0;
    // The loop asked for (it plays as soon as the sound is ready) and its volume; empty when
    // none.
    virtual std::string music() const = 0;
    virtual float musicVolume() const = 0;
};

inline Audio& audio() {
    return *services().audio;
}

}  // namespace platform
