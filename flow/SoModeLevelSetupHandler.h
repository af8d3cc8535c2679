#pragma once

#include "platform/Component.h"

// In the game scene: asks the game manager to start the current level once the scene is up.
// It acts in asset mode only (a level scene of scene mode may carry it too), and only with a
// game manager from the managers scene: it never brings one into being.
class SoModeLevelSetupHandler : public platform::Cloneable<SoModeLevelSetupHandler> {
  public:
    void start() override;
};
