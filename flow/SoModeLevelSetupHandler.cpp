/*
 * Once the scene starts, hands level setup to a loaded game manager, unless that manager runs in
 * scene mode.
 */
#include "flow/SoModeLevelSetupHandler.h"

#include "flow/GameManager.h"
#include "platform/Log.h"

void SoModeLevelSetupHandler::start() {
    Managers::GameManager* gm = Managers::GameManager::Existing();
    if (!gm) {
        platform::log("No game manager is loaded; the level is not set up");
        return;
    }
    if (gm->SceneMode()) return;
    gm->SetupStartLevel();
}
