/*
 * Translates effect kinds to catalogue names and back through one table whose positions are the
 * enum values.
 */
#include "presentation/ParticleType.h"

#include <cstring>

namespace {

// The order must follow the enum's values: `Combo` is 2, so "Combo" stands third.
constexpr const char* kNames[] = {"Merge",    "Unlock",        "Combo",    "MergeMoney",
                                  "DollarUI", "DollarExplode", "BoxPayout"};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

}  // namespace

const char* particleTypeName(ParticleType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kCount ? kNames[i] : "";
}

bool particleTypeFromName(const char* name, ParticleType& out) {
    for (int i = 0; i < kCount; ++i) {
        if (std::strcmp(kNames[i], name) == 0) {
            out = static_cast<ParticleType>(i);
            return true;
        }
    }
    return false;
}
