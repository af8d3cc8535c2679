#pragma once

#include <vector>

#include "rules/Board.h"
#include "rules/Event.h"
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
