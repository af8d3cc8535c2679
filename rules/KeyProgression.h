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

// Some unlocked kind must stay dealable, or no box lock can ever be fed again: the lowest dealt
// kind lies from 0 up to one below the unlocked number, inside the catalogue.
bool LowestDealtKindFits(const KeyProgression& progression);

// Where the lowest dealt kind stands for `unlockedKeyNumber` by the unlock rule, starting from
// the designer's `designedStart`: raised by one at every unlock from the twelfth on (and kept
// where LowestDealtKindFits holds).
int LowestDealtKindByRule(int designedStart, int unlockedKeyNumber, int kinds);

// The unlocked number a damaged saved one is put back to: every kind on the saved board was
// made by the player, so it and all below it count as unlocked (`highestBoardKind` -1: an empty
// board). Never below the fresh game's `freshCount`, never beyond the catalogue.
int UnlockedKeyNumberForBoard(int freshCount, int highestBoardKind, int kinds);

}  // namespace rules
