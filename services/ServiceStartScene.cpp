/*
 * Starts the fetch once, then polls on every update until the values are there; opened_ makes sure
 * the next scene is loaded a single time.
 */
#include "services/ServiceStartScene.h"

#include "platform/RemoteConfig.h"
#include "platform/Scenes.h"

void ServiceStartScene::start() {
    platform::remoteConfig().fetch();
}

void ServiceStartScene::update() {
    if (opened_ || !platform::remoteConfig().fetched()) return;
    opened_ = true;
    platform::scenes().loadScene(nextBuildIndex);
}

std::string ServiceStartScene::describe() const {
    return opened_ ? "remote values fetched" : "fetching remote values";
}
