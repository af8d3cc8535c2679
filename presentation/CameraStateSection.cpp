/*
 * Supplies the camera section of the state dump as JSON. awake registers the static Collect under
 * the section's name and onDestroy removes it, so the section lasts as long as the component.
 * Collect looks up the transition handler, the main camera and the shake handler afresh on each
 * call and leaves out the keys of whichever is absent.
 */
#include "presentation/CameraStateSection.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/CameraRig.h"
#include "platform/SceneObject.h"
#include "platform/StateSections.h"
#include "presentation/CamTransitionHandler.h"
#include "presentation/VirtualCamShakeHandler.h"

namespace {

using nlohmann::json;
using namespace KestrunePackages::CameraTransition;

// Rounds to four decimals in double, so 1.23456f is dumped as 1.2346 without a float's long tail.
json round4(glm::vec3 v) {
    const auto r = [](float f) { return std::round(static_cast<double>(f) * 1e4) / 1e4; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

}  // namespace

json CameraStateSection::Collect() {
    json out = json::object();
    if (const CamTransitionHandler* h = CamTransitionHandler::Existing()) {
        out["mode"] = h->cameraMode == CameraMode::Virtual ? "Virtual" : "Standard";
        json id = nullptr;
        // Matches by camera, not by id. Entries whose camera is gone are skipped, so they cannot
        // match an empty currentVirtualCam; with no match the id stays null.
        for (const VirtualCamInfo& info : h->allVirtualCameras)
            if (info.virtualCamera && info.virtualCamera.get() == h->currentVirtualCam.get())
                id = info.camId;
        out["currentId"] = id;
        if (const platform::CameraBrain* brain = h->GetCameraBrain()) {
            // A brain that is switched off reports no live camera, though its blend values are
            // still written below.
            const platform::VirtualCamera* live =
                brain->isActiveAndEnabled() ? brain->liveCamera() : nullptr;
            out["live"] = live ? json(live->object().name()) : json(nullptr);
            out["blending"] = brain->isBlending();
            out["blendStyle"] = platform::blendStyleName(brain->defaultBlendStyle());
            out["blendTime"] = brain->defaultBlendTime();
            out["blendProgress"] = brain->blendProgress();
        }
    }
    if (const platform::Camera* main = platform::Camera::main()) {
        out["fieldOfView"] = main->fieldOfView();
        out["position"] = round4(main->object().position());
    }
    if (const VirtualCamShakeHandler* s = VirtualCamShakeHandler::Existing()) {
        // Without a noise component in use both gains read 0, while the timer and fade values
        // still come from the handler.
        const platform::CameraNoise* noise = s->CameraNoiseInUse();
        out["shake"] = {{"timer", s->ShakeTimer()},
                        {"amplitude", noise ? noise->amplitudeGain() : 0.0f},
                        {"frequency", noise ? noise->frequencyGain() : 0.0f},
                        {"fadeOutTime", s->FadeOutTime()},
                        {"fadeInterpolator", s->FadeInterpolator()}};
    }
    return out;
}

void CameraStateSection::awake() {
    platform::stateSections().add(kSectionName, &CameraStateSection::Collect);
}

void CameraStateSection::onDestroy() {
    platform::stateSections().remove(kSectionName);
}
