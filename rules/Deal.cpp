/*
 * Decides what a get-key press may deal and deals it. DealPool lists the candidate kinds from the
 * progression and the highest lock number, DealCount sets how many keys a slot gets, and Deal
 * combines both, changing the board and the wallet and reporting each change as an event. Payment
 * comes before the first key is dealt.
 */
#include "rules/Deal.h"

#include <algorithm>

namespace rules {

// Exactly 4 free places already give Shuffle; GetKey needs at least 5.
DealOffer OfferFor(int freePlaces) {
    return freePlaces > kShuffleAtFreePlaces ? DealOffer::GetKey : DealOffer::Shuffle;
}

int FreePlacesOnBoughtSlots(const Board& board) {
    int free = 0;
    for (int slot = 0; slot < static_cast<int>(board.slots.size()); ++slot)
        if (board.At(slot).unlocked) free += board.FreePlaces(slot);
    return free;
}

int DealPoolKinds(const KeyProgression& progression, int highestLockNumber) {
    // Highest lock 7 with 5 unlocked gives 4 kinds; without a lock the number is 0 and so is the
    // result.
    return std::max(0, std::min(highestLockNumber, progression.unlockedKeyNumber) - 1);
}

int DealPoolBeyondCatalogue(const KeyProgression& progression, int highestLockNumber) {
    // With 20 kinds and the lowest dealt kind at 18, only 18 and 19 exist, so a pool of 4 kinds
    // has 2 beyond.
    const int inCatalogue = std::max(0, progression.kinds - progression.minSpawnableKeyIndex);
    return std::max(0, DealPoolKinds(progression, highestLockNumber) - inCatalogue);
}

std::vector<int> DealPool(const KeyProgression& progression, int highestLockNumber) {
    std::vector<int> pool;
    const int n = DealPoolKinds(progression, highestLockNumber);
    for (int i = 0; i < n; ++i) {
        const int kind = progression.minSpawnableKeyIndex + i;
        if (kind >= progression.kinds) continue;
        pool.push_back(kind);
        pool.push_back(kind);
    }
    return pool;
}

// The upper bound of random is exclusive, so 6 free places give 2 to 4 keys and 2 give 1 or 2; no
// range exceeds the free places.
int DealCount(int freePlaces, const RandomRange& random) {
    if (freePlaces >= 6) return random(2, 5);
    if (freePlaces == 5) return random(1, 5);
    if (freePlaces == 4) return random(1, 4);
    if (freePlaces >= 2) return random(1, 3);
    return freePlaces == 1 ? 1 : 0;
}

Events Deal(Board& board, Wallet& wallet, const KeyProgression& progression, std::vector<int> open,
            int highestLockNumber, float price, const RandomRange& random,
            std::vector<int>* poolLeft) {
    std::erase_if(open, [&](int s) {
        return !board.Has(s) || !board.At(s).unlocked || board.FreePlaces(s) <= 0;
    });
    if (open.size() > 1) open.erase(open.begin() + random(0, static_cast<int>(open.size())));
    std::vector<int> pool = DealPool(progression, highestLockNumber);

    Events events;
    // Checked before dealing so that a press with no open slot or an empty pool costs nothing.
    if (!open.empty() && !pool.empty()) {
        const float paid = wallet.money >= price ? price : 0.f;
        wallet.money -= paid;
        events.push_back(Event{.type = Event::Type::Paid, .amount = -paid});
    }
    for (int slot : open) {
        if (pool.empty()) break;
        const int count = DealCount(board.FreePlaces(slot), random);
        const int index = random(0, static_cast<int>(pool.size()));
        const int kind = pool[static_cast<size_t>(index)];
        const int dealt = std::min(count, board.FreePlaces(slot));
        // Removes one of the kind's two entries, so one press can deal the same kind to two slots
        // but not to three.
        pool.erase(pool.begin() + index);
        if (dealt <= 0) continue;
        Slot& s = board.At(slot);
        // Taken before the insert, so it is the place where the first new key lands.
        const int place = static_cast<int>(s.kinds.size());
        s.kinds.insert(s.kinds.end(), static_cast<size_t>(dealt), kind);
        events.push_back(Event{.type = Event::Type::Dealt,
                               .slot = slot,
                               .kind = kind,
                               .count = dealt,
                               .place = place});
    }
    if (poolLeft) *poolLeft = std::move(pool);
    return events;
}

}  // namespace rules
