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
};

}  // namespace CurrencySystem
