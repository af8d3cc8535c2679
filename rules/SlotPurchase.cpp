/*
 * Sells the first locked slot. BuySlot repeats the CanBuySlot check itself, so a refused purchase
 * returns no events and changes neither board nor wallet.
 */
#include "rules/SlotPurchase.h"

namespace rules {

bool CanBuySlot(const Board& board, const Wallet& wallet, int slot, int price) {
    return board.Has(slot) && board.FirstLocked() == slot && price >= 0 &&
           wallet.money >= static_cast<float>(price);
}

Events BuySlot(Board& board, Wallet& wallet, int slot, int price) {
    if (!CanBuySlot(board, wallet, slot, price)) return {};
    board.At(slot).unlocked = true;
    wallet.money -= static_cast<float>(price);
    // The two amounts differ in sign: a price of 50 gives SlotBought 50 and Paid -50.
    return {
        Event{.type = Event::Type::SlotBought, .slot = slot, .amount = static_cast<float>(price)},
        Event{.type = Event::Type::Paid, .slot = slot, .amount = -static_cast<float>(price)}};
}

}  // namespace rules
