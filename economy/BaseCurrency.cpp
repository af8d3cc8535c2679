/*
 * Keeps one balance in memory and hands it to the save manager under its currency's key: after
 * each increase or decrease, but after SetAmount only on request.
 */
#include "economy/BaseCurrency.h"

#include "economy/CurrencySaveManager.h"
#include "platform/Log.h"

namespace CurrencySystem {

void BaseCurrency::SetAmount(float amount, bool shouldSave) {
    currentAmount = amount;
    if (shouldSave) SaveAmount();
}

void BaseCurrency::IncreaseAmount(float amount) {
    currentAmount += amount;
    SaveAmount();
}

void BaseCurrency::DecreaseAmount(float amount) {
    currentAmount -= amount;
    SaveAmount();
}

void BaseCurrency::SaveAmount() const {
    // The new balance still stands in memory; only the write is skipped.
    if (!CurrencySo) {
        platform::logError("BaseCurrency: a balance without a currency cannot be saved");
        return;
    }
    CurrencySaveManager::I().SaveCurrency(CurrencySo->UniqueSaveKey, currentAmount);
}

}  // namespace CurrencySystem
