/*
 * Turns complete slots into keys of the next kind and carries the consequences through
 * progression, wallet and board. For each slot Merge pays and calls Unlock, which may raise the
 * lowest dealt kind; the combo bonus and Retire follow once after the loop. The events keep that
 * order.
 */
#include "rules/Merge.h"

#include <algorithm>

namespace rules {

Events Merge(Board& board, KeyProgression& progression, Wallet& wallet,
             const std::vector<int>& slots, const MergePayouts& payouts) {
    Events events;
    int merged = 0;
    for (int slot : slots) {
        // A slot listed twice merges once, as it holds only two keys the second time.
        if (!board.IsComplete(slot)) continue;
        const int highest = std::max(0, progression.kinds - 1);
        const int kind = std::min(board.TopKind(slot) + 1, highest);
        Slot& s = board.At(slot);
        s.kinds.assign(2, kind);
        s.lifted = 0;
        ++merged;
        events.push_back(
            Event{.type = Event::Type::Merged, .slot = slot, .kind = kind, .count = 2});
        wallet.money += static_cast<float>(payouts.perSlot);
        events.push_back(Event{.type = Event::Type::Paid,
                               .slot = slot,
                               .amount = static_cast<float>(payouts.perSlot)});
        // Slot order matters: with 5 unlocked, making kind 5 and then 6 unlocks twice, while 6 and
        // then 5 unlocks once.
        Events unlocked = Unlock(progression, kind);
        events.insert(events.end(), unlocked.begin(), unlocked.end());
    }
    if (merged > 1) {
        const float bonus = static_cast<float>(ComboBonus(payouts, merged));
        wallet.money += bonus;
        events.push_back(Event{.type = Event::Type::Paid, .count = merged, .amount = bonus});
    }
    // Retiring waits until every listed slot has merged; done inside the loop, it could empty a
    // complete slot before its turn.
    Events retired = Retire(board, progression);
    events.insert(events.end(), retired.begin(), retired.end());
    return events;
}

int ComboBonus(const MergePayouts& payouts, int mergedCount) {
    // A bonus of 5 with three merged slots pays 10.
    return mergedCount > 1 ? payouts.comboBonus * (mergedCount - 1) : 0;
}

Events Unlock(KeyProgression& progression, int mergedKind) {
    Events events;
    // Kinds count from 0, so the unlocked number is itself the first kind still locked; merging
    // into any other kind unlocks nothing.
    if (mergedKind != progression.unlockedKeyNumber) return events;
    progression.unlockedKeyNumber += 1;
    events.push_back(
        Event{.type = Event::Type::KindUnlocked, .count = progression.unlockedKeyNumber});
    if (progression.unlockedKeyNumber >= KeyProgression::kRetireFromUnlockedCount) {
        progression.minSpawnableKeyIndex += 1;
        events.push_back(
            Event{.type = Event::Type::KindRetired, .kind = progression.minSpawnableKeyIndex});
    }
    return events;
}

Events Retire(Board& board, const KeyProgression& progression) {
    Events events;
    for (int i = 0; i < static_cast<int>(board.slots.size()); ++i) {
        std::vector<int>& kinds = board.At(i).kinds;
        const auto gone = std::erase_if(kinds, [&](int k) { return IsRetired(k, progression); });
        if (gone == 0) continue;
        // The lifted count may exceed the keys that remain, so it is reset.
        board.At(i).lifted = 0;
        events.push_back(
            Event{.type = Event::Type::KeysRetired, .slot = i, .count = static_cast<int>(gone)});
    }
    return events;
}

}  // namespace rules
