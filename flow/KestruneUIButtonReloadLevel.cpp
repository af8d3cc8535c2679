/*
 * Hooks a click handler to the button at start; a click flags a restart, then either lets the game
 * manager set up the level in scene mode or saves and loads the game scene.
 */
#include "flow/KestruneUIButtonReloadLevel.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/ProgressSaver.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"

void KestruneUIButtonReloadLevel::start() {
    if (platform::Button* b = button.get()) b->onClick.addListener([] { OnClick(); });
}

void KestruneUIButtonReloadLevel::OnClick() {
    Managers::LevelManager* lm = Managers::LevelManager::Existing();
    // Must be set before the load: LevelManager::LoadCurrentLevel moves on when the picked level
    // was the last one loaded, unless this flag is set.
    if (lm) lm->isRestarted = true;
    Managers::GameManager* gm = Managers::GameManager::Existing();
    if (gm && gm->SceneMode()) {
        // The current level's own scene, not build index 2 (the first level's).
        gm->SetupStartLevel();
        return;
    }
    ProgressSaver::SaveBeforeSceneLoad();
    platform::scenes().loadScene(Managers::GameManager::kGameSceneBuildIndex);
}
