#pragma once

#include <string>

#include "foundation/Singleton.h"
#include "presentation/HapticSettings.h"

namespace KestruneHapticManager {

// Plays named haptics. One-shot haptics are limited to one per permission period;
// continuous ones play once until stopped.
class HapticManager : public Kestrune::Core::Singleton<HapticManager> {
  public:
    bool isHapticOn = true;  // master switch of one-shot haptics

    // Plays the named haptic; a name the settings do not define plays nothing.
    void Haptic(const std::string& hapticName);
    void StopContinuousHaptic();

    // Designer-set.
    void SetHapticSettings(HapticSettings settings) { hapticSettings = std::move(settings); }
    const HapticSettings& GetHapticSettings() const { return hapticSettings; }

    // Readouts for the dump and tests.
    bool IsHapticsEnabled() const { return isHapticsEnabled; }
    bool IsContinuousHapticPlaying() const { return isContinuousHapticPlaying; }

    void start() override;
    void update() override;
    std::string describe() const override;

  private:
    void ContinuousHaptic(float intensity, float sharpness, float duration);

    HapticSettings hapticSettings;
    float hapticDisableCheckTimer = 0.0f;
    bool isHapticsEnabled = true;
    bool isContinuousHapticPlaying = false;
};

}  // namespace KestruneHapticManager
