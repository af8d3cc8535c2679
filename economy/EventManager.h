#pragma once

#include "economy/CurrencySO.h"
#include "platform/Delegate.h"

namespace CurrencySystem {

// The balance-changed announcement, separate from the game's named event bus. Listeners
// (the money panel) add themselves when enabled and remove themselves when disabled.
class EventManager {
  public:
    EventManager() = delete;

    // (the currency the caller passed, its new balance); called after the balance is saved.
    inline static platform::MulticastDelegate<void(const CurrencySO&, float)> OnCurrencyChanged;
    // (the currency, the amount won); called just before the OnCurrencyChanged of an award,
    // whose coins are about to fly to the wallet.
    inline static platform::MulticastDelegate<void(const CurrencySO&, float)> OnCurrencyAwarded;
};

}  // namespace CurrencySystem
