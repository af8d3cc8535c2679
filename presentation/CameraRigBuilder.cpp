/*
 * Builds the camera rig from the camera content and the board's input. A brain goes on the main
 * camera, a target is placed on its line of sight, and two virtual cameras follow that target,
 * each with its own framing. The transition and shake handlers are then created and wired to them.
 * The order matters: the target's position gives the game view's offset, and both cameras must
 * exist before the transition handler is switched on. Without a main camera nothing is created and
 * the returned parts stay empty.
 */
#include "presentation/CameraRigBuilder.h"

#include <string>

#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "presentation/CamTransitionHandler.h"
#include "presentation/CameraStateSection.h"
#include "presentation/VirtualCamShakeHandler.h"

using platform::Ref;
using platform::SceneObject;
using platform::VirtualCamera;

namespace {

// Where the camera's line of sight meets the table (y = 0), or a point ahead of it when it looks
// up or level.
glm::vec3 lineOfSightTarget(const SceneObject& camera) {
    const glm::vec3 from = camera.position();
    const glm::vec3 forward = camera.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // From a height of 10 with forward.y at -0.5 the distance is 20, and 10 - 0.5 * 20 lands on y
    // = 0. The -1e-3 limit keeps an almost level view from dividing by nearly zero and throwing
    // the target far away.
    const float distance = forward.y < -1e-3f ? -from.y / forward.y : 20.0f;
    return from + forward * distance;
}

Ref<VirtualCamera> virtualCamera(const std::string& name, const Ref<SceneObject>& target,
                                 glm::vec3 followOffset, glm::vec3 lookAtOffset, float fieldOfView,
                                 float margin, std::vector<CameraFraming::FramedBox> framed,
                                 const std::vector<Ref<platform::RectTransform>>& panels) {
    Ref<SceneObject> o = platform::scenes().createObject(name);
    auto& cam = o->addComponent<VirtualCamera>();
    cam.setFollow(target);
    cam.setLookAt(target);
    cam.setFollowOffset(followOffset);
    cam.setLookAtOffset(lookAtOffset);
    cam.setFieldOfView(fieldOfView);
    // The pose is worked out from the target and offsets, so this has to follow the setters above.
    o->setPosition(cam.desiredPosition());
    o->setRotation(cam.desiredRotation());
    auto& framing = o->addComponent<CameraFraming>();
    // The same value goes to the camera and to the framing: CameraFraming overwrites the camera's
    // field of view at each update and only ever widens it from this one.
    framing.designFieldOfView = fieldOfView;
    framing.margin = margin;
    framing.framedBoxes = std::move(framed);
    framing.keepClearOf = panels;
    return cam.ref<VirtualCamera>();
}

}  // namespace

CameraRigParts buildCameraRig(const CameraContent& content, const CameraRigInput& input) {
    using namespace KestrunePackages::CameraTransition;
    platform::Scenes& scenes = platform::scenes();
    CameraRigParts parts;
    platform::Camera* mainCamera = input.mainCamera.get();
    if (!mainCamera) return parts;
    SceneObject& cameraObject = mainCamera->object();

    auto& brain = cameraObject.addComponent<platform::CameraBrain>();
    brain.setDefaultBlend(content.blendStyle, content.blendTime);
    parts.brain = brain.ref<platform::CameraBrain>();

    parts.target = scenes.createObject("CameraTarget");
    parts.target->setPosition(lineOfSightTarget(cameraObject));

    // The game view has to keep the whole board and the box in sight; the top view below frames
    // the box alone.
    std::vector<CameraFraming::FramedBox> everything = input.boardBoxes;
    everything.push_back(input.boxPlace);
    // Camera minus target is the offset, so target plus offset gives back the resting position,
    // and a zero look-at offset keeps the original line of sight.
    parts.gameCam = virtualCamera(
        "GameVirtualCam", parts.target, cameraObject.position() - parts.target->position(),
        glm::vec3(0.0f), input.fieldOfView, content.framingMargin, everything, input.panels);
    parts.topCam = virtualCamera("TopVirtualCam", parts.target, content.topView.followOffset,
                                 content.topView.lookAtOffset, content.topView.fieldOfView,
                                 content.framingMargin, {input.boxPlace}, input.panels);

    // Filled while inactive: the handler switches the cameras at its creation.
    Ref<SceneObject> handlerObject = scenes.createObject("CamTransitionHandler");
    handlerObject->setActive(false);
    auto& handler = handlerObject->addComponent<CamTransitionHandler>();
    handler.cameraMode = CameraMode::Virtual;
    handler.standardMainCamera = input.mainCamera;
    handler.SetCameraBrain(parts.brain);
    handler.defaultVirtualCam = parts.gameCam;
    handler.allVirtualCameras = {{content.gameViewId, parts.gameCam},
                                 {content.topView.id, parts.topCam}};
    handlerObject->addComponent<CameraStateSection>();
    handlerObject->setActive(true);
    parts.transitions = handler.ref<CamTransitionHandler>();

    Ref<SceneObject> shakeObject = scenes.createObject("VirtualCamShakeHandler");
    auto& shake = shakeObject->addComponent<VirtualCamShakeHandler>();
    shake.SetTestCam(parts.gameCam);
    shake.SetNoisePreset(content.shake.noiseProfile);
    shake.SetDefaults(content.shake.time, content.shake.power, content.shake.frequency,
                      content.shake.fadeOut, content.shake.fadeOutTime);
    parts.shake = shake.ref<VirtualCamShakeHandler>();
    return parts;
}
