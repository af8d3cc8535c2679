#pragma once

#include <string>

#include "platform/Platform.h"

namespace platform {

// The haptics library: one-shot preset kinds ("selection", "success", "warning", "failure",
// "lightImpact", "mediumImpact", "heavyImpact", "rigidImpact", "softImpact", "none") and a
// continuous haptic.
class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void playPreset(std::string kind) = 0;
    virtual void startContinuous(float intensity, float sharpness, float durationSeconds) = 0;
    virtual void stopContinuous() = 0;
};

inline Haptics& haptics() {
    return *services().haptics;
}

}  // namespace platform
