#pragma once

#include "platform/Component.h"

// Turns its object slowly about its own z axis, 20 degrees per game second (clockwise as seen
// along +z); it stands still while the game is paused by a time scale of 0.
class RotatingMenuAsset : public platform::Cloneable<RotatingMenuAsset> {
  public:
    static constexpr float kDegreesPerSecond = -20.0f;
    void update() override;
};
