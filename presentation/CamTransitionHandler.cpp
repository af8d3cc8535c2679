/*
 * Switches between cameras in a virtual or a standard way. A virtual transition activates one
 * virtual camera's object and gives the blend style and time to the camera brain; a standard one
 * tweens the main camera's object to the target's position and rotation. The id-based calls look
 * up a target, warn and stop if there is none, and pass it to the matching CamTransition. Both
 * CamTransition forms first call SetMainCamera, which applies cameraMode to the scene and never
 * changes the mode itself.
 */
#include "presentation/CamTransitionHandler.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace KestrunePackages::CameraTransition {

using platform::SceneObject;

void CamTransitionHandler::awake() {
    SetMainCamera();
    SetVirtualCamsDisable();
}

void CamTransitionHandler::SetMainCamera() {
    platform::Camera* standard = standardMainCamera.get();
    platform::CameraBrain* brain = cameraBrain.get();
    if (cameraMode == CameraMode::Standard) {
        if (!standard)
            platform::logWarning(
                "There is no standard main camera! Please assign a new standard Main Camera.");
        if (standard) standard->object().setActive(true);
        if (brain) {
            // A brain on the standard camera's own object is switched off by itself: switching
            // the object off would take the only camera (and every tap) with it.
            if (standard && &brain->object() == &standard->object())
                brain->setEnabled(false);
            else
                brain->object().setActive(false);
        }
        return;
    }
    if (!brain) {
        standardMainCamera.reset();
        platform::logWarning(
            "There is no camera brain on the scene! Please assign a camera brain.");
        return;
    }
    // When both components sit on one object it has to stay active, since switching it off for the
    // standard camera would take the brain with it.
    if (standard && &standard->object() != &brain->object()) standard->object().setActive(false);
    // Standard mode may have switched off either the brain's object or only the component, so both
    // are turned back on.
    brain->object().setActive(true);
    brain->setEnabled(true);
}

void CamTransitionHandler::SetVirtualCamsDisable() {
    for (const VirtualCamInfo& info : allVirtualCameras)
        if (platform::VirtualCamera* v = info.virtualCamera.get()) v->object().setActive(false);
    // Comes after the loop because the default camera may also be in the list and would have just
    // been switched off.
    if (platform::VirtualCamera* d = defaultVirtualCam.get()) d->object().setActive(true);
    currentVirtualCam = defaultVirtualCam;
}

platform::VirtualCamera* CamTransitionHandler::GetVirtualCameraById(
    const std::string& camId) const {
    platform::VirtualCamera* found = nullptr;
    // The loop runs to the end, so with duplicate ids the last entry wins, even when its reference
    // is empty and the result is nullptr.
    for (const VirtualCamInfo& info : allVirtualCameras)
        if (info.camId == camId) found = info.virtualCamera.get();
    return found;
}

platform::Camera* CamTransitionHandler::GetStandardCameraById(const std::string& camId) const {
    platform::Camera* found = nullptr;
    // Duplicates resolve as in the virtual lookup: the last matching entry decides.
    for (const StandardCamInfo& info : allStandardCameras)
        if (info.camId == camId) found = info.standardCamera.get();
    return found;
}

void CamTransitionHandler::CamTransitionVirtual(const std::string& targetTransitionCameraId,
                                                float transitionTime, platform::BlendStyle ease) {
    platform::VirtualCamera* target = GetVirtualCameraById(targetTransitionCameraId);
    if (!target) {
        platform::logWarning("There is no virtual camera assign for => '" +
                             targetTransitionCameraId + "'");
        return;
    }
    CamTransition(*target, transitionTime, ease);
}

void CamTransitionHandler::CamTransitionStandard(const std::string& targetTransitionCameraId,
                                                 float transitionTime, platform::Ease ease) {
    platform::Camera* target = GetStandardCameraById(targetTransitionCameraId);
    if (!target) {
        platform::logWarning("There is no standard camera assign for => '" +
                             targetTransitionCameraId + "'");
        return;
    }
    CamTransition(target->object(), transitionTime, ease);
}

void CamTransitionHandler::CamTransition(platform::VirtualCamera& targetCam, float transitionTime,
                                         platform::BlendStyle transitionEase) {
    SetMainCamera();
    SetVirtualCamsDisable();
    // Set before the target is activated, so the requested style and time are in place when the
    // active camera changes.
    if (platform::CameraBrain* brain = cameraBrain.get())
        brain->setDefaultBlend(transitionEase, transitionTime);
    for (const VirtualCamInfo& info : allVirtualCameras) {
        platform::VirtualCamera* v = info.virtualCamera.get();
        if (!v) continue;
        // Compares the camera itself, not its id. The default camera, made active just above, is
        // switched off again here if it is listed and is not the target. A target outside the list
        // matches nothing, and currentVirtualCam stays on the default.
        if (v == &targetCam) {
            currentVirtualCam = info.virtualCamera;
            v->object().setActive(true);
        } else {
            v->object().setActive(false);
        }
    }
}

void CamTransitionHandler::CamTransition(SceneObject& targetCamTr, float transitionTime,
                                         platform::Ease transitionEase) {
    SetMainCamera();
    platform::Camera* camera = standardMainCamera.get();
    if (!camera) return;
    SceneObject& moved = camera->object();
    // Stops tweens still running on the camera's object, so an earlier transition does not compete
    // with this one over the same position and rotation.
    platform::tweens().kill(moved);
    // The target's pose is read once, at the call: if the target moves during the transition, the
    // camera still ends where the target was.
    platform::tweens().move(moved, targetCamTr.position(), transitionTime).setEase(transitionEase);
    platform::tweens()
        .rotate(moved, targetCamTr.localEulerAngles(), transitionTime)
        .setEase(transitionEase);
}

std::string CamTransitionHandler::describe() const {
    std::string d = cameraMode == CameraMode::Virtual ? "Virtual" : "Standard";
    // Can name a camera in Standard mode too, because awake records the default virtual camera
    // whatever the mode.
    if (platform::VirtualCamera* v = currentVirtualCam.get()) d += " current " + v->object().name();
    return d;
}

}  // namespace KestrunePackages::CameraTransition
