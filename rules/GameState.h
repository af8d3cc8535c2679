#pragma once

#include <vector>

#include "rules/Board.h"
#include "rules/BoxSequence.h"
#include "rules/KeyProgression.h"
#include "rules/Merge.h"
#include "rules/Wallet.h"

namespace rules {

// The designer's numbers the rules apply: what merges pay, what each slot and a get-key press
// cost, and the number each kind shows (a box lock asks for a kind by its number).
struct Terms {
    MergePayouts payouts;
    std::vector<int> slotPrices;  // board order; a slot without one is never for sale
    float getKeyPrice = 0.f;
    std::vector<int> keyNumbers;  // per kind of the catalogue

    friend bool operator==(const Terms& a, const Terms& b) {
        return a.payouts.perSlot == b.payouts.perSlot &&
               a.payouts.comboBonus == b.payouts.comboBonus && a.slotPrices == b.slotPrices &&
               a.getKeyPrice == b.getKeyPrice && a.keyNumbers == b.keyNumbers;
    }
};

// The whole game as the rules see it: the board, the key progression, the wallet (what was
// won is in it at once, while its coins may still fly on screen) and the run of boxes with the
// standing box's locks. Apply (rules/Apply.h) is the one way to change it.
struct GameState {
    Board board;
    KeyProgression progression;
    Wallet wallet;
    BoxSequence boxes;
    Terms terms;

    // The price of `slot`; -1 when it has none.
    int SlotPrice(int slot) const;
    // The highest number the standing box's waiting locks ask for; 0 without a box or a lock.
    int HighestLockNumber() const;

    friend bool operator==(const GameState&, const GameState&) = default;
};

}  // namespace rules
