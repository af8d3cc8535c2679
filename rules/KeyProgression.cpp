/*
 * Computes and checks the unlocked number and the lowest dealt kind, keeping both within the key
 * catalogue.
 */
#include "rules/KeyProgression.h"

#include <algorithm>

namespace rules {

namespace {

int highestLowestDealtKind(int unlockedKeyNumber, int kinds) {
    return std::max(0, std::min(unlockedKeyNumber, kinds) - 1);
}

}  // namespace

bool LowestDealtKindFits(const KeyProgression& progression) {
    return progression.minSpawnableKeyIndex >= 0 &&
           progression.minSpawnableKeyIndex <=
               highestLowestDealtKind(progression.unlockedKeyNumber, progression.kinds);
}

int LowestDealtKindByRule(int designedStart, int unlockedKeyNumber, int kinds) {
    // 11 unlocked raise it by 0, 12 by 1 and 14 by 3.
    const int raised =
        std::max(0, unlockedKeyNumber - (KeyProgression::kRetireFromUnlockedCount - 1));
    return std::clamp(designedStart + raised, 0, highestLowestDealtKind(unlockedKeyNumber, kinds));
}

int UnlockedKeyNumberForBoard(int freshCount, int highestBoardKind, int kinds) {
    // Kinds count from 0, so a highest board kind of 6 needs 7 unlocked.
    const int needed = std::max(freshCount, highestBoardKind + 1);
    return kinds > 0 ? std::min(needed, kinds) : needed;
}

}  // namespace rules
