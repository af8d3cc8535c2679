/*
 * Records each clip request together with the mute state when it was asked.
 */
#include "engine/RecordingAudio.h"

namespace engine {

void RecordingAudio::playClipAtPoint(std::string clipName, glm::vec3 position, float volume) {
    requests_.push(AudioRequest{std::move(clipName), position, volume, muted_});
}

}  // namespace engine
