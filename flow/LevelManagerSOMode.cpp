/*
 * Builds levels inside the loaded game scene from the templates in allLevels. LoadLevel turns the
 * base class's level index into an entry of that list, hands the entry to the level generator and
 * then notifies that a level is loaded. currentGameLevelData keeps a copy of the last entry handed
 * over; the level name and the dump are read from it, and the editing calls take it as input
 * without touching the counter.
 */
#include "flow/LevelManagerSOMode.h"

#include "flow/LevelGenerator.h"
#include "platform/Log.h"

namespace Managers {

void LevelManagerSOMode::SetMaxLevelCount() {
    maxLevelCount = static_cast<int>(allLevels.size());
    OnMaxLevelCountSet();
}

bool LevelManagerSOMode::LoadLevel() {
    LevelManager::LoadLevel();
    const GameLevelData* level = GetCurrentLevelSo();
    if (!level) return false;
    LevelGenerator* generator = Generator();
    if (!generator) {
        platform::logError("No level generator is in the loaded scenes; level \"" + level->name +
                           "\" is not built");
        return false;
    }
    // Set only after both checks have passed, so a refused load leaves the previous level's data
    // and name in place.
    currentGameLevelData = *level;
    generator->GenerateLevel(*level);
    NotifyLevelLoaded();
    platform::log("Level Loaded Successfully from SO Mode ! ");
    return true;
}

// With 3 entries, index 3 or -1 logs a warning and gives null, as does an entry whose
// levelTemplate is unset. The pointer leads into allLevels, so it must not be kept across a change
// to that vector.
const GameLevelData* LevelManagerSOMode::GetCurrentLevelSo() {
    std::optional<int> i = CalculatedCurrentLevel();
    if (!i) return nullptr;
    if (*i < 0 || *i >= static_cast<int>(allLevels.size()) ||
        !allLevels[static_cast<size_t>(*i)].levelTemplate) {
        platform::logWarning("THERE IS NO LEVEL => " + std::to_string(*i));
        return nullptr;
    }
    return &allLevels[static_cast<size_t>(*i)];
}

LevelGenerator* LevelManagerSOMode::Generator() {
    // The generator lives in the game scene, which is loaded again after this manager.
    if (!levelGenerator) {
        LevelGenerator* found = LevelGenerator::Existing();
        if (found) levelGenerator = found->ref<LevelGenerator>();
    }
    return levelGenerator.get();
}

void LevelManagerSOMode::LoadLevelForEdit() {
    if (!currentGameLevelData) {
        platform::logWarning("There is no level on inspector ! Level couldn't be loaded.");
        return;
    }
    if (LevelGenerator* generator = Generator()) generator->GenerateLevel(*currentGameLevelData);
}

void LevelManagerSOMode::ClearTestLevel() {
    if (LevelGenerator* generator = Generator()) generator->ClearPreviousLevelObjects();
}

std::string LevelManagerSOMode::LoadedLevelName() const {
    return currentGameLevelData ? currentGameLevelData->name : std::string();
}

std::string LevelManagerSOMode::describe() const {
    return "asset mode, counter " + std::to_string(levelCounter) + ", level " + LoadedLevelName();
}

}  // namespace Managers
