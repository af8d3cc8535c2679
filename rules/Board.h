#pragma once

#include <cstddef>
#include <vector>

namespace rules {

// The board as the rules see it: per slot whether it is bought, its key kinds bottom first
// and how many keys of its top run are lifted.
struct Slot {
    bool unlocked = false;
    std::vector<int> kinds;
    int lifted = 0;

    friend bool operator==(const Slot&, const Slot&) = default;
};

// Ten keys (kCompleteCount), every one of one kind.
bool IsCompleteRun(const std::vector<int>& kinds);

struct Board {
    static constexpr int kSlotCapacity = 10;
    // Keys of one kind that complete a slot.
    static constexpr int kCompleteCount = 10;

    std::vector<Slot> slots;
    int capacity = kSlotCapacity;  // places per slot

    bool Has(int slot) const { return slot >= 0 && slot < static_cast<int>(slots.size()); }
    const Slot& At(int slot) const { return slots[static_cast<std::size_t>(slot)]; }
    Slot& At(int slot) { return slots[static_cast<std::size_t>(slot)]; }

    int FreePlaces(int slot) const;
    // Kind of the top key; -1 when the slot is empty.
    int TopKind(int slot) const;
    // Length of the run of equal keys on top; 0 when empty.
    int TopRun(int slot) const;
    // Ten keys, every one of one kind.
    bool IsComplete(int slot) const;
    std::vector<int> CompleteSlots() const;
    // First slot in board order not bought yet; -1 when every slot is open.
    int FirstLocked() const;

    friend bool operator==(const Board&, const Board&) = default;
};

}  // namespace rules
