#pragma once

#include <memory>

#include "economy/EconomyContent.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
}
class KeyGenerator;
class BoxGenerator;
namespace CurrencySystem {
class CurrencyManager;
class CurrencySaveManager;
}  // namespace CurrencySystem

// What the other builders wire to the economy.
struct EconomySceneParts {
    platform::Ref<KeyGenerator> keyGenerator;
    platform::Ref<CurrencySystem::CurrencyManager> currencyManager;
    platform::Ref<CurrencySystem::CurrencySaveManager> currencySaveManager;
    platform::Ref<BoxGenerator> boxGenerator;
    platform::Ref<platform::SceneObject> keySpawnPoint;  // below the board, where dealt keys appear
    platform::Ref<platform::SceneObject> boxSpawnPoint;  // where a new box appears
    platform::Ref<platform::SceneObject>
        boxGamePoint;                                  // the box's resting place (beyond the board)
    platform::Ref<platform::SceneObject> boxOutPoint;  // where an opened box slides away to
};

// Builds the economy's part of the game scene: the currency managers with their balances, the
// key generator with its catalogue, the box generator with its templates, catalogues and
// places. Call it BEFORE the board's slots are created: a slot reads the key catalogue at its
// creation. `keyTemplate` is the board's key template (an object carrying a Key); it may be
// given later through keyGenerator->SetEmptyKeyGo, before the grid's start.
EconomySceneParts buildEconomy(const EconomyContent& content,
                               std::shared_ptr<platform::SceneObject> keyTemplate);
