#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace platform {

// The one random generator of a session; seeding it makes the whole session reproducible.
class Random {
  public:
    virtual ~Random() = default;
    virtual void seed(std::uint64_t seed) = 0;
    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    virtual int range(int minInclusive, int maxExclusive) = 0;
    // Uniform between the two bounds, both included.
    virtual float range(float minInclusive, float maxInclusive) = 0;
    // Uniform in [0, 1], both ends included.
    virtual float value() = 0;
};

inline Random& random() {
    return *services().random;
}

}  // namespace platform
