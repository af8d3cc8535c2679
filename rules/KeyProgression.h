#pragma once

namespace rules {

// How far the player has come through the key kinds: how many are unlocked and the lowest
// kind still dealt (every kind below it is retired).
struct KeyProgression {
    // From this many unlocked kinds on, every unlock retires the lowest dealt kind.
    static constexpr int kRetireFromUnlockedCount = 12;

    int unlockedKeyNumber = 0;
    int minSpawnableKeyIndex = 0;
    int kinds = 0;  // size of the key catalogue

    friend bool operator==(const KeyProgression&, const KeyProgression&) = default;
};

}  // namespace rules
