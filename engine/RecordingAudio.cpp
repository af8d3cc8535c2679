/*
 * Turns both kinds of play call into captured requests, even while muted, each stamped with the
 * current mute state.
 */
#include "engine/RecordingAudio.h"

namespace engine {

void RecordingAudio::playClipAtPoint(std::string clipName, glm::vec3 position, float volume) {
    // Pitch stays 1 and maxVoices 0, the struct's defaults.
    requests_.push(AudioRequest{std::move(clipName), position, volume, muted_});
}

void RecordingAudio::play(const platform::ClipPlay& clip) {
    requests_.push(
        AudioRequest{clip.clip, clip.position, clip.volume, muted_, clip.pitch, clip.maxVoices});
}

}  // namespace engine
