#pragma once

#include <string>

namespace KestruneHapticManager {

// The haptics library's preset one-shot kinds, in the library's order.
enum class HapticTypes : int {
    Selection = 0,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

// "selection", "success" ... as the platform's haptics take them.
const char* hapticTypeName(HapticTypes type);
// The kind of a name written as in designer data ("LightImpact" or "lightImpact"); false if
// unknown.
bool hapticTypeFromName(const std::string& name, HapticTypes& out);

// A designer marker on each haptic; nothing reads it.
enum class LockedEnum : int { Locked = 0, Unlocked = 1 };

// One named haptic.
struct HapticData {
    std::string hapticName;  // compared exactly, case-sensitive
    HapticTypes hapticType = HapticTypes::Selection;
    bool isContinuousHaptic = false;
    float continuousHapticIntensity = 0.5f;
    float continuousHapticSharpness = 0.25f;
    float continuousHapticDuration = 1.0f;
    LockedEnum lockedEnum = LockedEnum::Locked;
};

}  // namespace KestruneHapticManager
