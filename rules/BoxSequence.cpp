/*
 * Builds boxes by rule and lets runs of keys on the board fill the standing one. MakeRuleBox and
 * NextDesignedBox only compute a result from their inputs, while Feed changes board, sequence and
 * wallet together. Feed takes its choice of locks from FedLocks, and FeedCount reports the size of
 * that same choice without changing anything. Once Feed has filled the last lock it clears the
 * standing box, so another must be put there before a feed can fill locks again.
 */
#include "rules/BoxSequence.h"

#include <algorithm>
#include <limits>

#include "rules/Moves.h"

namespace rules {

RuleBox MakeRuleBox(const RuleBoxInput& input, const RandomRange& random) {
    RuleBox box;
    // In 64 bits, where the last money + increase x (count + 1) cannot wrap.
    const long long money = static_cast<long long>(input.lastDesignedMoney) +
                            static_cast<long long>(input.moneyIncrease) * (input.madeCount + 1LL);
    box.money = static_cast<int>(std::min<long long>(money, std::numeric_limits<int>::max()));

    if (input.lockCatalogueSize > 0) {
        const int count =
            input.madeCount <= 1 ? RuleBox::kSmallLockCount : RuleBox::kLargeLockCount;
        const int last = input.lockCatalogueSize - 1;
        int asked = input.unlockedKeyNumber + 2;
        for (int i = 0; i < count; ++i) {
            // Steps down at every second lock: with 5 unlocked, 8 locks ask for 7, 7, 6, 6, 5, 5,
            // 4, 4, and a catalogue of 6 turns these into 5, 5, 5, 5, 5, 5, 4, 4.
            if (i % 2 == 0 && i != 0) asked -= 1;
            box.asked.push_back(asked);
            box.locks.push_back(std::clamp(asked, 0, last));
        }
    }

    const int rewardKinds = static_cast<int>(box.locks.size()) <= RuleBox::kSmallLockCount ? 2 : 3;
    for (int place = 0; place < input.rewardPlaces; ++place)
        box.rewards.push_back(random(0, rewardKinds));
    return box;
}

// Counts of 0, 0, 8 from index 0 give 2; a negative index comes back unchanged.
int NextDesignedBox(const std::vector<int>& lockCounts, int index) {
    const int count = static_cast<int>(lockCounts.size());
    while (index >= 0 && index < count && lockCounts[static_cast<size_t>(index)] <= 0) ++index;
    return index;
}

int HighestLockNumber(const std::vector<int>& lockNumbers) {
    return lockNumbers.empty() ? 0 : *std::max_element(lockNumbers.begin(), lockNumbers.end());
}

std::vector<int> FedLocks(const Board& board, int slot, const StandingBox& box) {
    std::vector<int> fed;
    if (!box.present || !board.Has(slot) || board.At(slot).kinds.empty()) return fed;
    const int run = board.At(slot).lifted > 0 ? board.At(slot).lifted : board.TopRun(slot);
    const int kind = board.TopKind(slot);
    // The run length caps the matches: two keys of kind 4 against locks 4, 7, 4, 4 fill places 0
    // and 2.
    for (int lock = 0; lock < static_cast<int>(box.lockKinds.size()); ++lock)
        if (static_cast<int>(fed.size()) < run && box.lockKinds[static_cast<size_t>(lock)] == kind)
            fed.push_back(lock);
    return fed;
}

int FeedCount(const Board& board, int slot, const StandingBox& box) {
    return static_cast<int>(FedLocks(board, slot, box).size());
}

Events Feed(Board& board, BoxSequence& sequence, Wallet& wallet, int slot) {
    StandingBox& box = sequence.box;
    const std::vector<int> fed = FedLocks(board, slot, box);
    const int count = static_cast<int>(fed.size());
    // Past this check the slot is known to exist and to hold keys, which At and back() below
    // depend on.
    if (count == 0) return Drop(board, slot);
    Slot& source = board.At(slot);
    // Measured before keys are popped, because the leftover is counted against the whole run.
    const int run = source.lifted > 0 ? source.lifted : board.TopRun(slot);
    const int kind = source.kinds.back();
    Events events;
    // Places 0 and 2 are thus erased as 0 and then 1.
    for (int i = 0; i < count; ++i) {
        // Each filled lock leaves the waiting list, so the ones after it move up by one.
        const int lock = fed[static_cast<size_t>(i)] - i;
        box.lockKinds.erase(box.lockKinds.begin() + lock);
        source.kinds.pop_back();
        events.push_back(
            Event{.type = Event::Type::LockFilled, .slot = slot, .kind = kind, .lock = lock});
    }
    source.lifted = 0;
    if (run > count)
        events.push_back(
            Event{.type = Event::Type::Dropped, .slot = slot, .kind = kind, .count = run - count});
    if (box.lockKinds.empty()) {
        wallet.money += static_cast<float>(box.money);
        events.push_back(
            Event{.type = Event::Type::BoxOpened, .amount = static_cast<float>(box.money)});
        events.push_back(Event{.type = Event::Type::Paid, .amount = static_cast<float>(box.money)});
        if (box.predefined && sequence.predefinedBoxIndex < sequence.predefinedBoxCount)
            sequence.predefinedBoxIndex += 1;
        // Reset last, since the payment, the events and the sequence step above still read the
        // box.
        box = StandingBox{};
    }
    return events;
}

}  // namespace rules
