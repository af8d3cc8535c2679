/*
 * Turns raw 64-bit draws from one seeded engine into integers and floats; every result advances
 * that shared state, so replaying a seed needs the same calls in the same order.
 */
#include "engine/SeededRandom.h"

#include <algorithm>

namespace engine {

void SeededRandom::seed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

int SeededRandom::range(int minInclusive, int maxExclusive) {
    // An empty range consumes no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Draws below 2^64 mod span are rejected, so every result is equally likely.
    const std::uint64_t reject = (0 - span) % span;
    std::uint64_t x;
    // For a span of 6, reject is 4: dropping draws 0 to 3 leaves a multiple of 6.
    do x = engine_();
    while (x < reject);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(x % span));
}

float SeededRandom::range(float minInclusive, float maxInclusive) {
    const double from = minInclusive;
    const double t =
        from + (static_cast<double>(maxInclusive) - from) * static_cast<double>(value());
    // Accepts reversed bounds; the clamp catches rounding to float.
    const auto [lo, hi] = std::minmax(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(t), lo, hi);
}

float SeededRandom::value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 are reachable.
    constexpr double kSteps = (1 << 24) - 1;
    return static_cast<float>(static_cast<double>(engine_() >> 40) / kSteps);
}

}  // namespace engine
