#include "flow/KestruneUIButtonReloadLevel.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/ProgressSaver.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "ui/ViewBase.h"

void KestruneUIButtonReloadLevel::start() {
    platform::Ref<KestruneUIButtonReloadLevel> self = ref<KestruneUIButtonReloadLevel>();
    if (platform::Button* b = button.get())
        b->onClick.addListener([self] {
            if (KestruneUIButtonReloadLevel* me = self.get()) me->OnClick();
        });
}

void KestruneUIButtonReloadLevel::OnClick() {
    // Once per showing of the panel the button is on; a panel-less button acts every time.
    auto* view = Kestrune::UIViewManager::ViewBase::Of(object());
    if (view && !view->ClaimShowing()) return;
    Managers::LevelManager* lm = Managers::LevelManager::Existing();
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
