#pragma once

#include "economy/CurrencySO.h"

namespace CurrencySystem {

// The runtime balance of one currency. Every change through Increase/Decrease is saved at once.
class BaseCurrency {
  public:
    BaseCurrency() = default;
    explicit BaseCurrency(CurrencySORef currencySo) : CurrencySo(std::move(currencySo)) {}

    CurrencySORef CurrencySo;

    // Sets the balance; saves it when asked; announces nothing.
    void SetAmount(float amount, bool shouldSave);
    void IncreaseAmount(float amount);
    void DecreaseAmount(float amount);
    bool HasAmount(float amount) const { return amount <= currentAmount; }
    float GetAmount() const { return currentAmount; }
    // Writes the balance under its currency's UniqueSaveKey.
    void SaveAmount() const;

  private:
    float currentAmount = 0.0f;
};

}  // namespace CurrencySystem
