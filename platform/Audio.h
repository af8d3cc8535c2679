#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/Platform.h"

namespace platform {

// Sound output: one-shot clips by name, played at a world position.
class Audio {
  public:
    virtual ~Audio() = default;
    // volume in [0, 1].
    virtual void playClipAtPoint(std::string clipName, glm::vec3 position, float volume) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;
};

inline Audio& audio() {
    return *services().audio;
}

}  // namespace platform
