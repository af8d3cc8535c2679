#pragma once

#include "rules/Board.h"
#include "rules/Event.h"
#include "rules/Wallet.h"

namespace rules {

// What a tap on a locked slot's lock means.
struct PurchaseVerdict {
    enum class Kind {
        Accepted,      // the slot is bought for its price
        ShortOfMoney,  // for sale, but the wallet lacks `missing` (whole money units, at least 1)
        NotForSale,    // no such slot, already bought, a later locked slot or no price
    };
    Kind kind = Kind::NotForSale;
    int missing = 0;
};

// Only the first locked slot is for sale, and only when the wallet covers its price.
PurchaseVerdict CheckSlotPurchase(const Board& board, const Wallet& wallet, int slot, int price);
bool CanBuySlot(const Board& board, const Wallet& wallet, int slot, int price);
Events BuySlot(Board& board, Wallet& wallet, int slot, int price);

}  // namespace rules
