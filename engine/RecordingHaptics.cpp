/*
 * Turns each haptic call into one entry of the bounded request list, in call order.
 */
#include "engine/RecordingHaptics.h"

namespace engine {

void RecordingHaptics::playPreset(std::string kind) {
    // The type stays at its default, Preset, and the continuous values stay 0.
    HapticRequest r;
    r.preset = std::move(kind);
    requests_.push(std::move(r));
}

void RecordingHaptics::startContinuous(float intensity, float sharpness, float durationSeconds) {
    HapticRequest r;
    r.type = HapticRequest::Type::StartContinuous;
    r.intensity = intensity;
    r.sharpness = sharpness;
    r.durationSeconds = durationSeconds;
    requests_.push(std::move(r));
}

void RecordingHaptics::stopContinuous() {
    HapticRequest r;
    r.type = HapticRequest::Type::StopContinuous;
    requests_.push(std::move(r));
}

}  // namespace engine
