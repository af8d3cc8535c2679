#pragma once

#include <vector>

#include "rules/Board.h"
#include "rules/Event.h"
#include "rules/KeyProgression.h"
#include "rules/Wallet.h"

namespace rules {

struct MergePayouts {
    int perSlot = 0;     // paid for every merged slot
    int comboBonus = 0;  // paid once per extra slot when several merge together
};

// What several slots merged together pay besides their own payouts: the bonus once per extra
// slot; nothing for a single slot.
int ComboBonus(const MergePayouts& payouts, int mergedCount);

// The merge button: every listed complete slot (in this order) becomes two keys of the next
// kind (the highest kind merges into itself), each pays, several together pay the combo
// bonus, a merged kind that reaches the unlocked number unlocks the next one (and, from the
// twelfth on, retires the lowest dealt kind), and retired keys leave the board.
Events Merge(Board& board, KeyProgression& progression, Wallet& wallet,
             const std::vector<int>& slots, const MergePayouts& payouts);

// A merge produced two keys of `mergedKind`: reaching the unlocked number unlocks the next
// kind and, from the twelfth unlocked kind on, retires the lowest dealt kind.
Events Unlock(KeyProgression& progression, int mergedKind);

// Kinds below the lowest dealt kind are retired.
inline bool IsRetired(int kind, const KeyProgression& progression) {
    return kind < progression.minSpawnableKeyIndex;
}

// Takes every key of a retired kind (below the lowest dealt kind) off the board.
Events Retire(Board& board, const KeyProgression& progression);

}  // namespace rules
