/*
 * Reads the haptics settings from a content file and checks them as a whole. Read takes the
 * permission period, turns each list entry into a HapticData through readEntry, and last makes
 * sure that the names in kRequiredNames are defined, so a missing one shows at load and not as a
 * silent tap.
 */
#include "presentation/HapticSettings.h"

#include "foundation/ContentFile.h"

namespace KestruneHapticManager {

namespace {

// The names the game's tap handling and the developer keys ask for.
constexpr const char* kRequiredNames[] = {"Soft",    "Medium",  "Fail",
                                          "Haptic1", "Haptic2", "ContinuousHaptic3"};

// Starts from HapticData's own defaults and overwrites what the node gives, so those defaults are
// also the file's.
HapticData readEntry(const Kestrune::Core::ContentNode& node) {
    HapticData d;
    d.hapticName = node["hapticName"].asString();
    if (d.hapticName.empty()) node["hapticName"].fail("must not be empty");
    d.isContinuousHaptic = node.getBool("isContinuousHaptic", false);
    if (node.has("hapticType")) {
        const std::string type = node["hapticType"].asString();
        // A kind that is given is checked even on a continuous haptic, which does not need one.
        if (!hapticTypeFromName(type, d.hapticType))
            node["hapticType"].fail(
                "\"" + type +
                "\" is not a haptic kind (Selection, Success, Warning, Failure, LightImpact, "
                "MediumImpact, HeavyImpact, RigidImpact, SoftImpact, None)");
    } else if (!d.isContinuousHaptic) {
        // A continuous haptic may leave the kind out and then keeps the default, Selection, which
        // its playback does not use.
        node["hapticType"].fail("is missing (a one-shot haptic needs its kind)");
    }
    // The continuous values are range-checked on one-shot entries too. An entry without this field
    // gets 0.5.
    d.continuousHapticIntensity = node.has("continuousHapticIntensity")
                                      ? node["continuousHapticIntensity"].asFloat(0.0f, 1.0f)
                                      : d.continuousHapticIntensity;
    d.continuousHapticSharpness = node.has("continuousHapticSharpness")
                                      ? node["continuousHapticSharpness"].asFloat(0.0f, 1.0f)
                                      : d.continuousHapticSharpness;
    d.continuousHapticDuration = node.has("continuousHapticDuration")
                                     ? node["continuousHapticDuration"].asFloat(0.0f, 30.0f)
                                     : d.continuousHapticDuration;
    if (node.has("lockedEnum")) {
        const std::string locked = node["lockedEnum"].asString();
        if (locked == "Locked")
            d.lockedEnum = LockedEnum::Locked;
        else if (locked == "Unlocked")
            d.lockedEnum = LockedEnum::Unlocked;
        else
            node["lockedEnum"].fail("must be \"Locked\" or \"Unlocked\"");
    }
    return d;
}

}  // namespace

HapticSettings HapticSettings::Load(const std::string& name) {
    return Read(Kestrune::Core::ContentFile::load(name).root());
}

HapticSettings HapticSettings::Read(const Kestrune::Core::ContentNode& root) {
    HapticSettings s;
    s.hapticPermissionPeriod = root["hapticPermissionPeriod"].asFloat(0.0f, 10.0f);
    for (const Kestrune::Core::ContentNode& entry : root["hapticData"].items())
        s.hapticData.push_back(readEntry(entry));
    // Runs after all entries are in, so their order in the file is free. The match is exact:
    // "soft" does not stand for "Soft".
    for (const char* required : kRequiredNames)
        if (!s.Find(required))
            root["hapticData"].fail(std::string("defines no haptic named \"") + required + "\"");
    return s;
}

}  // namespace KestruneHapticManager
