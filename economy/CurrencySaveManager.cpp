#include "economy/CurrencySaveManager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/SaveManager.h"
#include "model/GameSave.h"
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
    // falls back to the fresh-game amount, a debt is cleared, and a balance beyond any earnable
    // one is brought down to that, so adding to it stays finite.
    const auto shown = [](float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        return std::string(buf);
    };
    if (!std::isfinite(loaded)) {
        SaveManager::WarnRepaired(key, shown(loaded), "not a finite balance", shown(saveAmount));
        return saveAmount;
    }
    if (loaded < 0.0f) {
        SaveManager::WarnRepaired(key, shown(loaded), "a negative balance", "0");
        return 0.0f;
    }
    if (loaded > kMaxBalance) {
        SaveManager::WarnRepaired(key, shown(loaded),
                                  "beyond the largest balance " + shown(kMaxBalance),
                                  shown(kMaxBalance));
        return kMaxBalance;
    }
    return loaded;
}

void CurrencySaveManager::SaveCurrency(const std::string& key, float saveAmount) {
    GameSave::WriteFloat(key, saveAmount);
}

}  // namespace CurrencySystem
