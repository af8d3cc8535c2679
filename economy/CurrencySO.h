#pragma once

#include <memory>
#include <string>

#include "economy/CurrencyType.h"
#include "economy/HardCurrencyType.h"
#include "economy/SoftCurrencyType.h"

namespace CurrencySystem {

// The designer's description of one currency (content/economy.json). The currency manager
// holds these; balances point at them.
class CurrencySO {
  public:
    CurrencySystem::CurrencyType CurrencyType = CurrencySystem::CurrencyType::Null;
    CurrencySystem::SoftCurrencyType SoftCurrencyType = CurrencySystem::SoftCurrencyType::Null;
    CurrencySystem::HardCurrencyType HardCurrencyType = CurrencySystem::HardCurrencyType::Null;
    std::string Icon;           // sprite name shown beside the balance
    std::string Description;    // designer text
    std::string DisplayName;    // designer text
    std::string UniqueSaveKey;  // key of the balance in the save store
    float InitialAmount = 0.0f;

    // Same kind of currency: all three types agree (the asset need not be the same object).
    bool SameKindAs(const CurrencySO& other) const {
        return CurrencyType == other.CurrencyType && SoftCurrencyType == other.SoftCurrencyType &&
               HardCurrencyType == other.HardCurrencyType;
    }
};

using CurrencySORef = std::shared_ptr<const CurrencySO>;

}  // namespace CurrencySystem
