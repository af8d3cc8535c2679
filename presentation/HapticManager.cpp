/*
 * Looks a haptic up by name and sends it down one of two paths. A continuous one starts at once
 * and holds a playing flag until stopped; a one-shot spends a permission that update gives back
 * after the period.
 */
#include "presentation/HapticManager.h"

#include "platform/Haptics.h"
#include "platform/Time.h"

namespace KestruneHapticManager {

// The continuous path comes first, so neither isHapticOn nor the permission holds it back.
void HapticManager::Haptic(const std::string& hapticName) {
    const HapticData* data = hapticSettings.Find(hapticName);
    if (!data) return;
    if (data->isContinuousHaptic) {
        ContinuousHaptic(data->continuousHapticIntensity, data->continuousHapticSharpness,
                         data->continuousHapticDuration);
        return;
    }
    // One-shot haptics are dropped, never queued, while the permission is used up.
    if (!isHapticsEnabled || !isHapticOn) return;
    platform::haptics().playPreset(hapticTypeName(data->hapticType));
    isHapticsEnabled = false;
}

void HapticManager::StopContinuousHaptic() {
    if (!isContinuousHapticPlaying) return;
    isContinuousHapticPlaying = false;
    platform::haptics().stopContinuous();
}

void HapticManager::ContinuousHaptic(float intensity, float sharpness, float duration) {
    // Marked until stopped explicitly, not when the duration runs out.
    if (isContinuousHapticPlaying) return;
    isContinuousHapticPlaying = true;
    platform::haptics().startContinuous(intensity, sharpness, duration);
}

void HapticManager::start() {
    hapticDisableCheckTimer = 0.0f;
}

// Time counts only while the permission is spent and the switch is on. With a period of 0.2 and
// frames of 0.125 s, the second update reaches 0.25 and restores it; the excess is dropped.
void HapticManager::update() {
    if (!isHapticOn || isHapticsEnabled) return;
    hapticDisableCheckTimer += platform::time().deltaTime();
    if (hapticDisableCheckTimer >= hapticSettings.hapticPermissionPeriod) {
        hapticDisableCheckTimer = 0.0f;
        isHapticsEnabled = true;
    }
}

std::string HapticManager::describe() const {
    return std::string("haptics ") + (isHapticsEnabled ? "ready" : "waiting") +
           (isContinuousHapticPlaying ? ", continuous playing" : "") + ", " +
           std::to_string(hapticSettings.hapticData.size()) + " named";
}

}  // namespace KestruneHapticManager
