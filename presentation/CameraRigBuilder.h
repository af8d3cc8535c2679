#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/CameraRig.h"
#include "platform/Ref.h"
#include "presentation/CameraContent.h"
#include "presentation/CameraFraming.h"

namespace platform {
class Camera;
class SceneObject;
class RectTransform;
}  // namespace platform
namespace KestrunePackages::CameraTransition {
class CamTransitionHandler;
class VirtualCamShakeHandler;
}  // namespace KestrunePackages::CameraTransition

// Where the board's designer put the camera, and what its views must keep on screen.
struct CameraRigInput {
    platform::Ref<platform::Camera> mainCamera;  // already at its resting pose
    float fieldOfView = 53.0f;
    std::vector<CameraFraming::FramedBox> boardBoxes;  // every slot and its lock
    CameraFraming::FramedBox boxPlace;                 // the box where the player feeds it
    std::vector<platform::Ref<platform::RectTransform>> panels;
};

struct CameraRigParts {
    platform::Ref<platform::CameraBrain> brain;      // on "Main Camera"
    platform::Ref<platform::SceneObject> target;     // "CameraTarget"
    platform::Ref<platform::VirtualCamera> gameCam;  // "GameVirtualCam"
    platform::Ref<platform::VirtualCamera> topCam;   // "TopVirtualCam"
    platform::Ref<KestrunePackages::CameraTransition::CamTransitionHandler> transitions;
    platform::Ref<KestrunePackages::CameraTransition::VirtualCamShakeHandler> shake;
};

// Puts the main camera under a brain that shows "GameVirtualCam", which follows and looks at
// "CameraTarget" from exactly the camera's resting pose; adds the top view, the transition
// handler (Virtual mode) and the shake handler. Each virtual camera has an object of its own, as
// transitions switch whole objects.
CameraRigParts buildCameraRig(const CameraContent& content, const CameraRigInput& input);
