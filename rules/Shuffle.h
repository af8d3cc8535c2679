#pragma once

#include <vector>

#include "rules/Board.h"
#include "rules/Event.h"

namespace rules {

// Half of each of the two most frequent values (ties: the earlier first), of those at least twice.
std::vector<int> KeepHalfOfEachNumber(const std::vector<int>& numbers);

// The two highest kinds on the bought slots, kind 0 left out, highest first.
std::vector<int> ShuffleKinds(const Board& board);

// What the shuffle leaves in one slot: a slot holding keys of the shuffle kinds keeps just
// those (in place order); any other keeps half of each of its two most frequent kinds
// (kind 0 left out), highest kind at the bottom.
std::vector<int> ShuffledContents(const std::vector<int>& kinds,
                                  const std::vector<int>& shuffleKinds,
                                  int capacity = Board::kSlotCapacity);

// One slot's part of the shuffle: emptied and refilled with its shuffled contents.
Events ShuffleSlot(Board& board, int slot, const std::vector<int>& shuffleKinds);

// The shuffle button: every slot, in board order, is emptied and refilled with its shuffled
// contents.
Events Shuffle(Board& board);

}  // namespace rules
