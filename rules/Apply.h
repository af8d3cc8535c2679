#pragma once

#include "rules/Action.h"
#include "rules/Event.h"
#include "rules/GameState.h"

namespace rules {

// Why an action did what it did: Accepted, or the reason it was refused.
struct Verdict {
    enum class Kind {
        Accepted,
        NoSuchSlot,       // the slot is not on the board
        SlotLocked,       // the slot is not bought
        SlotEmpty,        // nothing to lift, move or feed
        AlreadyLifted,    // Lift: that run is up already
        NothingLifted,    // Drop: no run of that slot is up
        SameSlot,         // Move: the run's own slot; it drops back
        TargetFull,       // Move: no free place there; the run drops back
        Mismatch,         // Move: another kind on top there; the run drops back
        NoBox,            // Feed: no box is standing; the run drops back
        NoLockFits,       // Feed: no waiting lock asks for the run's kind; it drops back
        NothingComplete,  // Merge: none of the slots holds ten keys of one kind
        NoOpenSlot,       // Deal: no slot may take keys
        NothingToDeal,    // Deal: the box and the progression leave no kind to deal
        ShortOfMoney,     // BuySlot: `missing` whole money units short
        NotForSale,       // BuySlot: bought already, a later locked slot, or without a price
    };

    Kind kind = Kind::Accepted;
    int count = 0;    // Move: keys that go over; Feed: keys the box takes; Merge: slots merged
    int missing = 0;  // ShortOfMoney

    bool Accepted() const { return kind == Kind::Accepted; }
    friend bool operator==(const Verdict&, const Verdict&) = default;
};

struct Outcome {
    Verdict verdict;
    // What happened, in order. A refused move or feed still drops the run back (Dropped).
    Events events;
};

// The one door of the game's state: checks the action by the rules and, where they allow it,
// applies it. A refusal changes nothing but the lifted run going back down.
Outcome Apply(GameState& state, const Action& action);

}  // namespace rules
