#pragma once

#include <string>

#include "platform/CameraRig.h"
#include "platform/Component.h"
#include "platform/Tweens.h"

namespace KestrunePackages::CameraTransition {

// Starts a camera transition when anything enters its trigger volume. It does not look at what
// entered, so content keeps such volumes away from colliders that move on their own (the sliding
// box, flying keys): only the player's doing should move the camera.
class CamTransitionTrigger : public platform::Cloneable<CamTransitionTrigger> {
  public:
    std::string camID;
    float transitionTime = 1.0f;
    platform::Ease transitionEase = platform::Ease::InOutSine;                     // Standard mode
    platform::BlendStyle virtualTransitionEase = platform::BlendStyle::EaseInOut;  // Virtual mode

    void onTriggerEnter(platform::BoxCollider& other) override;
    std::string describe() const override;
};

}  // namespace KestrunePackages::CameraTransition
