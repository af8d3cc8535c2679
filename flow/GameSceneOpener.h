#pragma once

#include "platform/Component.h"

// Opens the game scene from the managers scene at start. (The game manager takes this over
// once levels are delivered.)
class GameSceneOpener : public platform::Cloneable<GameSceneOpener> {
  public:
    int gameSceneBuildIndex = 2;

    void start() override;
};
