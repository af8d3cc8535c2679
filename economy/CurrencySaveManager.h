#pragma once

#include <string>
#include <vector>

#include "economy/BaseCurrency.h"
#include "foundation/Singleton.h"

namespace CurrencySystem {

// Reads and writes balances through the save facade.
class CurrencySaveManager : public Kestrune::Core::Singleton<CurrencySaveManager> {
  public:
    // Loads every balance of the list, each defaulting to its currency's InitialAmount.
    void SetInitialAmounts(std::vector<BaseCurrency>& currencies);
    // More than anyone earns; a saved balance above it is repaired, so that adding a reward to
    // it never runs a float up to infinity.
    static constexpr float kMaxBalance = 1.0e12f;
    // The stored float under `key`, `saveAmount` when absent. A stored value that cannot be a
    // balance (not finite, below zero, above kMaxBalance) is repaired with a warning.
    float LoadCurrency(const std::string& key, float saveAmount);
    void SaveCurrency(const std::string& key, float saveAmount);

    std::string describe() const override { return {}; }
};

}  // namespace CurrencySystem
