#pragma once

#include <vector>

#include "rules/Board.h"
#include "rules/Event.h"
#include "rules/RandomRange.h"
#include "rules/Wallet.h"

namespace rules {

// The box standing beside the board: the kind each of its waiting locks asks for (lock
// order), its rewards and its money.
struct StandingBox {
    bool present = false;
    bool predefined = false;
    std::vector<int> lockKinds;
    std::vector<int> rewards;
    int money = 0;

    friend bool operator==(const StandingBox&, const StandingBox&) = default;
};

// Where the player is in the run of boxes: the designer's fixed sequence first, then boxes
// made by rule.
struct BoxSequence {
    int predefinedBoxIndex = 0;
    int predefinedBoxCount = 0;
    int generatedBoxByAlgorithmCount = 0;
    StandingBox box;

    friend bool operator==(const BoxSequence&, const BoxSequence&) = default;
};

// A box made by rule once the fixed sequence is over, as the rules choose it.
struct RuleBox {
    // The first two boxes by rule have 8 locks, every later one 12; all use box template 1.
    static constexpr int kTemplate = 1;
    static constexpr int kSmallLockCount = 8;
    static constexpr int kLargeLockCount = 12;

    std::vector<int> locks;    // positions in the lock catalogue, in lock order
    std::vector<int> rewards;  // positions in the reward catalogue, one per reward place
    int money = 0;
    // What each lock asked for, in lock order: where that lies beyond either end of the
    // catalogue, the lock took the nearest catalogued kind.
    std::vector<int> asked;

    friend bool operator==(const RuleBox&, const RuleBox&) = default;
};

// What the rule looks at to make the next box.
struct RuleBoxInput {
    int madeCount = 0;  // boxes made by rule before this one
    int unlockedKeyNumber = 0;
    int lockCatalogueSize = 0;
    int rewardPlaces = 0;       // of the box template the box is made from
    int lastDesignedMoney = 0;  // what the last box of the fixed sequence pays (0 without one)
    int moneyIncrease = 0;      // each box by rule pays this much more than the one before
};

// The next box by rule: its locks ask for pairs of kinds counting down from two above the
// unlocked number, its rewards are drawn at random (the first two reward kinds, the third too
// on a box of more than 8 locks), and it pays the last designed box's money plus one increase
// per box made by rule, itself included (at most the largest int).
RuleBox MakeRuleBox(const RuleBoxInput& input, const RandomRange& random);

// The box of the fixed sequence that comes next from `index`, given each designed box's count of
// locks left: a box without a lock could never open and is passed over. The count of designed
// boxes when the fixed sequence is over (a box by rule comes next).
int NextDesignedBox(const std::vector<int>& lockCounts, int index);

// The highest number the standing box's waiting locks ask for; 0 without a lock.
int HighestLockNumber(const std::vector<int>& lockNumbers);

// The waiting locks (their places in lock order) a feed of `slot`'s run (lifted, or its top
// run) fills: one per key, the first locks asking for its kind.
std::vector<int> FedLocks(const Board& board, int slot, const StandingBox& box);
// How many keys of `slot`'s run the standing box takes.
int FeedCount(const Board& board, int slot, const StandingBox& box);

// Feeds the run of `slot` to the standing box: each key fills the first waiting lock of its
// kind, the rest drops back. Filling the last lock opens the box: it pays, and a box of the
// fixed sequence moves the sequence on.
Events Feed(Board& board, BoxSequence& sequence, Wallet& wallet, int slot);

}  // namespace rules
