#pragma once

#include "rules/Board.h"
#include "rules/Event.h"
#include "rules/Wallet.h"

namespace rules {

// Only the first locked slot is for sale, and only when the wallet covers its price.
bool CanBuySlot(const Board& board, const Wallet& wallet, int slot, int price);
Events BuySlot(Board& board, Wallet& wallet, int slot, int price);

}  // namespace rules
