/*
 * Answers questions about the board without changing it. The queries that take a slot check Has
 * before calling At, which does not check its index, so a slot off the board reads as no free
 * places, no top kind, no run and not complete.
 */
#include "rules/Board.h"

#include <algorithm>

namespace rules {

int Board::FreePlaces(int slot) const {
    return Has(slot) ? capacity - static_cast<int>(At(slot).kinds.size()) : 0;
}

int Board::TopKind(int slot) const {
    return Has(slot) && !At(slot).kinds.empty() ? At(slot).kinds.back() : -1;
}

int Board::TopRun(int slot) const {
    if (!Has(slot)) return 0;
    const std::vector<int>& kinds = At(slot).kinds;
    int run = 0;
    // Walks down from the top and stops at the first different key: kinds 3, 5, 5 give 2.
    for (auto it = kinds.rbegin(); it != kinds.rend() && *it == kinds.back(); ++it) ++run;
    return run;
}

bool IsCompleteRun(const std::vector<int>& kinds) {
    // The count must match exactly, whatever the slot's capacity is.
    return static_cast<int>(kinds.size()) == Board::kCompleteCount &&
           std::all_of(kinds.begin(), kinds.end(), [&](int k) { return k == kinds.front(); });
}

bool Board::IsComplete(int slot) const {
    return Has(slot) && IsCompleteRun(At(slot).kinds);
}

std::vector<int> Board::CompleteSlots() const {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        if (IsComplete(i)) out.push_back(i);
    return out;
}

int Board::FirstLocked() const {
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        if (!At(i).unlocked) return i;
    return -1;
}

}  // namespace rules
