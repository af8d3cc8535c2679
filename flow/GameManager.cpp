/*
 * Chooses how levels are delivered and guards the course of one level from start to outcome. The
 * start settles the configuration, then activates the matching level manager. Scene mode goes
 * straight on to SetupStartLevel, while asset mode loads the game scene and starts no level
 * itself. LevelCompleted and LevelFailed then rely on the state and levelStarted_ that
 * SetupStartLevel left behind.
 */
#include "flow/GameManager.h"

#include "flow/LevelManager.h"
#include "flow/LevelManagerSOMode.h"
#include "flow/LevelManagerSceneMode.h"
#include "flow/UIManager.h"
#include "foundation/ContentFile.h"
#include "platform/Analytics.h"
#include "platform/DebugConsole.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"

namespace Managers {

LevelManager* GameManager::ActiveLevelManager() const {
    return levelManager.get();
}

// Needs levelManager to be set. The state changes before the load, so it stays at playing when the
// load fails; levelStarted_ is what tells the two cases apart.
void GameManager::SetupStartLevel() {
    LevelManager* lm = levelManager.get();
    if (!lm) {
        platform::logError("The game manager has no level manager yet; no level is started");
        return;
    }
    SetState(GameState::Playıng);
    // A load that failed has logged why; no level was started, so none is reported or shown.
    levelStarted_ = lm->LoadCurrentLevel();
    if (!levelStarted_) return;
    lm->SetState(LevelState::Started);
    // Analytics numbers count from one: a levelCounter of 0 is reported as level 1.
    platform::analytics().levelStarted(lm->levelCounter + 1);
    // In scene mode the new level scene's UI manager writes the number at its start.
    if (!SceneMode()) UIManager::I().SetLevelNumberFromLevelData();
}

void GameManager::LevelCompleted() {
    // The first outcome wins: once the state is finished, a further completion or failure is
    // ignored until the state changes again.
    if (State == GameState::Finished) return;
    LevelManager* lm = levelManager.get();
    if (!lm) return;
    if (!levelStarted_) {
        platform::logWarning("No level was started, so none can be completed");
        return;
    }
    // Reported ahead of SetNextLevel, so the number is taken from the counter as it stood for the
    // level just won.
    platform::analytics().levelCompleted(lm->levelCounter + 1);
    lm->SetState(LevelState::Won);
    lm->SetNextLevel();
    SetState(GameState::Finished);
    UIManager::I().SetState(UIState::Won);
}

void GameManager::LevelFailed() {
    if (State == GameState::Finished) return;
    LevelManager* lm = levelManager.get();
    if (!lm) return;
    if (!levelStarted_) {
        platform::logWarning("No level was started, so none can be failed");
        return;
    }
    lm->SetState(LevelState::Lost);
    SetState(GameState::Finished);
    UIManager::I().SetState(UIState::Lost);
    // Nothing here moves on to the next level, so the failed level stays the current one.
    platform::analytics().levelFailed(lm->levelCounter + 1);
}

// Only the state goes back; the chosen level manager and levelStarted_ are kept.
void GameManager::Reset() {
    SetState(GameState::Init);
}

void GameManager::awake() {
    SetState(GameState::Init);
    // The manager has to outlive the scene loads, as asset mode replaces the scene from this
    // object's own start.
    platform::scenes().dontDestroyOnLoad(object());
    // Only a configuration set beforehand counts here, because the asset is not read until start.
    if (kestruneConfig && kestruneConfig->DeveloperToolsOn()) platform::debugConsole().initialize();
}

void GameManager::start() {
    SetLevelModeConfigs();
}

void GameManager::SetLevelModeConfigs() {
    if (!kestruneConfig) {
        try {
            kestruneConfig = KestruneConfig::Load();
        } catch (const Kestrune::Core::ContentError& e) {
            platform::logError(std::string("The game configuration cannot be read: ") + e.what() +
                               "; the built-in defaults are used");
            // The fallback fills the optional, which the code below dereferences without a further
            // check.
            kestruneConfig = KestruneConfig{};
        }
    }
    // (The frame-rate overlay follows fpsDisplayEnabled from the developer tools.)
    if (kestruneConfig->sceneModeEnabled) {
        if (LevelManagerSceneMode* lm = lmSceneMode.get()) {
            // Set before SetupStartLevel runs, which would otherwise log an error and start
            // nothing.
            levelManager = lm->ref<LevelManager>();
            lm->object().setActive(true);
            SetupStartLevel();
        } else {
            platform::logError(
                "Scene mode is configured but the scene-mode level manager is missing");
        }
    } else {
        if (LevelManagerSOMode* lm = lmSoMode.get()) {
            levelManager = lm->ref<LevelManager>();
            lm->object().setActive(true);
            platform::scenes().loadScene(kGameSceneBuildIndex);
        } else {
            platform::logError(
                "Asset mode is configured but the asset-mode level manager is missing");
        }
    }
    // Applied in both modes, even when the level manager is missing; a setting with no platform
    // counterpart leaves the orientation alone.
    if (auto orientation = KestruneConfig::ToPlatformOrientation(kestruneConfig->screenOrientation))
        platform::screen().setOrientation(*orientation);
}

std::string GameManager::describe() const {
    return std::string(SceneMode() ? "scene" : "asset") + " mode, state " +
           std::to_string(static_cast<int>(State));
}

}  // namespace Managers
