/*
 * Loads the scene with the configured build index when the component starts.
 */
#include "flow/GameSceneOpener.h"

#include "platform/Scenes.h"

void GameSceneOpener::start() {
    platform::scenes().loadScene(gameSceneBuildIndex);
}
