#include "economy/CurrencySaveManager.h"

#include <cmath>

#include "board/GameSave.h"
#include "foundation/SaveManager.h"
#include "platform/Log.h"

namespace CurrencySystem {

using Kestrune::SaveManager::SaveManager;

void CurrencySaveManager::SetInitialAmounts(std::vector<BaseCurrency>& currencies) {
    for (BaseCurrency& currency : currencies) {
        if (!currency.CurrencySo) continue;
        currency.SetAmount(
            LoadCurrency(currency.CurrencySo->UniqueSaveKey, currency.CurrencySo->InitialAmount),
            false);
    }
}

float CurrencySaveManager::LoadCurrency(const std::string& key, float saveAmount) {
    const float loaded = SaveManager::LoadValue<float>(key, saveAmount);
    // A damaged store must not turn into an unusable balance: a value that is not a number
    // falls back to the fresh-game amount, a debt is cleared.
    if (!std::isfinite(loaded)) {
        platform::logWarning("CurrencySaveManager: the saved balance \"" + key +
                             "\" is not a finite number; it starts again from " +
                             std::to_string(saveAmount));
        return saveAmount;
    }
    if (loaded < 0.0f) {
        platform::logWarning("CurrencySaveManager: the saved balance \"" + key +
                             "\" is negative (" + std::to_string(loaded) + "); it is set to 0");
        return 0.0f;
    }
    return loaded;
}

void CurrencySaveManager::SaveCurrency(const std::string& key, float saveAmount) {
    GameSave::WriteFloat(key, saveAmount);
}

}  // namespace CurrencySystem
