#pragma once

#include <vector>

namespace rules {

// One thing an operation made happen, in the order it happened. The scene animates these;
// nothing here knows time.
struct Event {
    enum class Type {
        Lifted,      // slot: its top run of `count` keys of `kind` is picked up
        Dropped,     // slot: `count` lifted keys go back down
        Moved,       // slot -> to: `count` keys of `kind`, landing from place `place` upwards
        LockFilled,  // slot: one key of `kind` goes into lock `lock` (its position at that moment)
        BoxOpened,   // the standing box's last lock is filled; it pays `amount`
        Merged,      // slot: its ten keys of `kind - 1` become two keys of `kind`
        Paid,        // `amount` of money is added (negative: spent)
        KindUnlocked,  // the progression's unlocked number becomes `count`
        KindRetired,   // keys of kinds below `kind` are no longer dealt and leave the board
        KeysRetired,   // slot: `count` retired keys leave it
        Dealt,         // slot: `count` keys of `kind` are dealt onto it
        Refilled,      // slot: the shuffle gives it `kinds` (bottom first)
        SlotBought,    // slot: bought for `amount`
    };

    Type type;
    int slot = -1;
    int to = -1;
    int kind = -1;
    int count = 0;
    int place = 0;
    int lock = -1;
    float amount = 0.f;
    std::vector<int> kinds = {};
};

using Events = std::vector<Event>;

}  // namespace rules
