#pragma once

#include "platform/CameraRig.h"

namespace engine {

// Frame stage 5, after the tweens: advances the noise of active virtual cameras, places following
// and aiming virtual cameras' objects at their pose, then lets every enabled brain move its camera.
class CameraRigRuntime final : public platform::CameraRig {
  public:
    void step(float dt, float unscaledDt);

    platform::CameraBrain* brain() const override;
    platform::VirtualCamera* highestPriorityCamera() const override;
};

}  // namespace engine
