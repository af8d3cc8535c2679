/*
 * Runs levels that are scenes of their own in the build. LoadLevel shifts the base class's level
 * index past the non-level scenes, saves progress and asks for the scene; loadedLevelIndex_
 * remembers the level last asked for, and the name and dump are made from it.
 */
#include "flow/LevelManagerSceneMode.h"

#include "flow/ProgressSaver.h"
#include "platform/Log.h"
#include "platform/Scenes.h"

namespace Managers {

void LevelManagerSceneMode::SetMaxLevelCount() {
    maxLevelCount = platform::scenes().sceneCountInBuildSettings() - nonLevelSceneCount;
    OnMaxLevelCountSet();
}

bool LevelManagerSceneMode::LoadLevel() {
    LevelManager::LoadLevel();
    std::optional<int> level = CalculatedCurrentLevel();
    if (!level) return false;
    const int buildIndex = *level + nonLevelSceneCount;
    // With 5 scenes in the build, level 2 gives build index 4 and passes; level 3 gives 5 and is
    // refused before progress is saved.
    if (buildIndex >= platform::scenes().sceneCountInBuildSettings()) {
        platform::logError("Level index " + std::to_string(*level) + " has no scene in the build");
        return false;
    }
    ProgressSaver::SaveBeforeSceneLoad();
    loadedLevelIndex_ = *level;
    platform::scenes().loadScene(buildIndex);
    NotifyLevelLoaded();
    platform::log("Level Loaded Successfully from Scene Mode ! ");
    return true;
}

std::string LevelManagerSceneMode::LoadedLevelName() const {
    // The index is -1 until a first load gets through, which gives an empty name.
    if (loadedLevelIndex_ < 0) return {};
    if (loadedLevelIndex_ < static_cast<int>(levelNames.size()))
        return levelNames[static_cast<size_t>(loadedLevelIndex_)];
    return "Level index " + std::to_string(loadedLevelIndex_);
}

std::string LevelManagerSceneMode::describe() const {
    return "scene mode, counter " + std::to_string(levelCounter) + ", level " + LoadedLevelName();
}

}  // namespace Managers
