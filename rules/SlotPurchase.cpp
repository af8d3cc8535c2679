/*
 * Decides whether a locked slot can be bought and carries the purchase out. BuySlot goes through
 * the same check as the query functions, so a refused purchase changes neither board nor wallet
 * and returns no events.
 */
#include "rules/SlotPurchase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rules {

PurchaseVerdict CheckSlotPurchase(const Board& board, const Wallet& wallet, int slot, int price) {
    using K = PurchaseVerdict::Kind;
    if (!board.Has(slot) || board.FirstLocked() != slot || price < 0) return {K::NotForSale, 0};
    // A balance equal to the price is enough.
    if (wallet.money >= static_cast<float>(price)) return {K::Accepted, 0};
    // The lock says what is missing in whole units, as the balance shows them.
    const double missing =
        static_cast<double>(price) - std::floor(static_cast<double>(wallet.money));
    // With a price of 100, a balance of 99.5 counts as 99 and lacks 1. The upper bound keeps the
    // cast within int when the balance is far below zero.
    return {K::ShortOfMoney,
            static_cast<int>(
                std::clamp(missing, 1.0, static_cast<double>(std::numeric_limits<int>::max())))};
}

bool CanBuySlot(const Board& board, const Wallet& wallet, int slot, int price) {
    return CheckSlotPurchase(board, wallet, slot, price).kind == PurchaseVerdict::Kind::Accepted;
}

Events BuySlot(Board& board, Wallet& wallet, int slot, int price) {
    if (!CanBuySlot(board, wallet, slot, price)) return {};
    board.At(slot).unlocked = true;
    wallet.money -= static_cast<float>(price);
    return {
        Event{.type = Event::Type::SlotBought, .slot = slot, .amount = static_cast<float>(price)},
        Event{.type = Event::Type::Paid, .slot = slot, .amount = -static_cast<float>(price)}};
}

}  // namespace rules
