#pragma once

#include <string>
#include <vector>

#include "presentation/HapticData.h"

namespace Kestrune::Core {
class ContentNode;
}

namespace KestruneHapticManager {

// The named haptics and how long one-shot haptics are refused after one has played.
struct HapticSettings {
    float hapticPermissionPeriod = 0.2f;
    std::vector<HapticData> hapticData;

    // The first entry with exactly this name, nullptr when none.
    const HapticData* Find(const std::string& hapticName) const {
        for (const HapticData& d : hapticData)
            if (d.hapticName == hapticName) return &d;
        return nullptr;
    }

    // Reads content/<name>.json; a wrong file throws Kestrune::Core::ContentError naming
    // the file and field.
    static HapticSettings Load(const std::string& name = "haptics");
    static HapticSettings Read(const Kestrune::Core::ContentNode& root);
};

}  // namespace KestruneHapticManager
