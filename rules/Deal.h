#pragma once

#include <vector>

#include "rules/Board.h"
#include "rules/Event.h"
#include "rules/KeyProgression.h"
#include "rules/RandomRange.h"
#include "rules/Wallet.h"

namespace rules {

// What the game panel offers: the get-key button while the bought slots have more than
// kShuffleAtFreePlaces free places between them, the shuffle button once they have fewer.
enum class DealOffer { GetKey, Shuffle };
inline constexpr int kShuffleAtFreePlaces = 4;
DealOffer OfferFor(int freePlaces);
// Free places of the bought slots.
int FreePlacesOnBoughtSlots(const Board& board);

// How many kinds the get-key button may deal: one fewer than the smaller of the box's highest
// lock number and the unlocked number (at most 0).
int DealPoolKinds(const KeyProgression& progression, int highestLockNumber);
// Of those, how many lie beyond the end of the key catalogue (they are left out of the pool).
int DealPoolBeyondCatalogue(const KeyProgression& progression, int highestLockNumber);

// The kinds the get-key button may deal, each twice: DealPoolKinds kinds from the lowest dealt
// kind upwards, within the catalogue.
std::vector<int> DealPool(const KeyProgression& progression, int highestLockNumber);

// Keys dealt onto one slot with this many free places (random where the rule allows a range).
int DealCount(int freePlaces, const RandomRange& random);

// The get-key button. `open` are the slots that may take keys now (bought, not full, at rest)
// in board order; with more than one, one of them is left out at random. Each remaining slot
// takes a few keys of one kind drawn from the pool (that kind then leaves the pool). A press
// that deals something costs `price`, or nothing when the wallet cannot pay it.
Events Deal(Board& board, Wallet& wallet, const KeyProgression& progression, std::vector<int> open,
            int highestLockNumber, float price, const RandomRange& random,
            std::vector<int>* poolLeft = nullptr);

}  // namespace rules
