/*
 * Hands the trigger's camera id and time to the one transition handler when a collider enters,
 * with the tween ease in Standard mode and the brain's blend style in Virtual mode.
 */
#include "presentation/CamTransitionTrigger.h"

#include "presentation/CamTransitionHandler.h"

namespace KestrunePackages::CameraTransition {

void CamTransitionTrigger::onTriggerEnter(platform::BoxCollider& /*other*/) {
    CamTransitionHandler& handler = CamTransitionHandler::I();
    if (handler.cameraMode == CameraMode::Standard)
        handler.CamTransitionStandard(camID, transitionTime, transitionEase);
    else
        handler.CamTransitionVirtual(camID, transitionTime, virtualTransitionEase);
}

std::string CamTransitionTrigger::describe() const {
    return "to " + camID;
}

}  // namespace KestrunePackages::CameraTransition
