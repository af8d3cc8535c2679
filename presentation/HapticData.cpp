/*
 * Converts haptic kinds to and from their names through one table, in which a kind's position is
 * its enum value. A kind added to HapticTypes needs its row at the same position.
 */
#include "presentation/HapticData.h"

#include <cctype>

namespace KestruneHapticManager {

namespace {

struct TypeNames {
    const char* designer;  // as designer data writes it
    const char* platform;  // as the haptics library takes it
};

constexpr TypeNames kNames[] = {
    {"Selection", "selection"},     {"Success", "success"},
    {"Warning", "warning"},         {"Failure", "failure"},
    {"LightImpact", "lightImpact"}, {"MediumImpact", "mediumImpact"},
    {"HeavyImpact", "heavyImpact"}, {"RigidImpact", "rigidImpact"},
    {"SoftImpact", "softImpact"},   {"None", "none"},
};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

}  // namespace

// A value outside the table, such as a bad cast, gives "none".
const char* hapticTypeName(HapticTypes type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kCount ? kNames[i].platform : "none";
}

// Either spelling matches, case-sensitively; `out` is left untouched when nothing does.
bool hapticTypeFromName(const std::string& name, HapticTypes& out) {
    for (int i = 0; i < kCount; ++i) {
        if (name == kNames[i].designer || name == kNames[i].platform) {
            out = static_cast<HapticTypes>(i);
            return true;
        }
    }
    return false;
}

}  // namespace KestruneHapticManager
