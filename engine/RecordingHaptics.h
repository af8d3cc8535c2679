#pragma once

#include <string>
#include <vector>

#include "engine/BoundedCapture.h"
#include "platform/Haptics.h"

namespace engine {

struct HapticRequest {
    enum class Type { Preset, StartContinuous, StopContinuous };
    Type type = Type::Preset;
    std::string preset;                                                // for Preset
    float intensity = 0.0f, sharpness = 0.0f, durationSeconds = 0.0f;  // for StartContinuous
};

// A desktop has no vibration motor: the haptics stand-in records what the game asked for.
class RecordingHaptics : public platform::Haptics {
  public:
    void playPreset(std::string kind) override;
    void startContinuous(float intensity, float sharpness, float durationSeconds) override;
    void stopContinuous() override;

    const std::vector<HapticRequest>& requests() const { return requests_.items(); }
    void clear() { requests_.clear(); }

  private:
    BoundedCapture<HapticRequest> requests_{2000};
};

}  // namespace engine
