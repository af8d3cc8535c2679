/*
 * Looks up slot prices and translates the standing box's lock kinds into the numbers they show,
 * which limit what can be dealt.
 */
#include "rules/GameState.h"

namespace rules {

int GameState::SlotPrice(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(terms.slotPrices.size())) return -1;
    return terms.slotPrices[static_cast<size_t>(slot)];
}

int GameState::HighestLockNumber() const {
    if (!boxes.box.present) return 0;
    std::vector<int> numbers;
    numbers.reserve(boxes.box.lockKinds.size());
    // A kind without an entry in keyNumbers is skipped and does not count towards the highest.
    for (int kind : boxes.box.lockKinds)
        if (kind >= 0 && kind < static_cast<int>(terms.keyNumbers.size()))
            numbers.push_back(terms.keyNumbers[static_cast<size_t>(kind)]);
    return rules::HighestLockNumber(numbers);
}

}  // namespace rules
