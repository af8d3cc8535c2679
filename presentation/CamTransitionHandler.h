#pragma once

#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/CameraRig.h"
#include "platform/Tweens.h"
#include "presentation/CameraMode.h"
#include "presentation/StandardCamInfo.h"
#include "presentation/VirtualCamInfo.h"

namespace platform {
class SceneObject;
}

namespace KestrunePackages::CameraTransition {

// Moves the view to another camera set-up picked by id: in Standard mode by tweening the one real
// camera to the target camera's pose, in Virtual mode by activating the target virtual camera and
// letting the brain blend to it with the given style and time.
class CamTransitionHandler : public Kestrune::Core::Singleton<CamTransitionHandler> {
  public:
    CameraMode cameraMode = CameraMode::Virtual;
    platform::Ref<platform::Camera> standardMainCamera;
    std::vector<StandardCamInfo> allStandardCameras;
    platform::Ref<platform::VirtualCamera> defaultVirtualCam;
    platform::Ref<platform::VirtualCamera> currentVirtualCam;
    std::vector<VirtualCamInfo> allVirtualCameras;

    void CamTransitionStandard(const std::string& targetTransitionCameraId, float transitionTime,
                               platform::Ease ease);
    void CamTransitionVirtual(const std::string& targetTransitionCameraId, float transitionTime,
                              platform::BlendStyle ease);
    platform::VirtualCamera* GetVirtualCameraById(const std::string& camId) const;

    // Designer-set.
    void SetCameraBrain(platform::Ref<platform::CameraBrain> brain) {
        cameraBrain = std::move(brain);
    }
    platform::CameraBrain* GetCameraBrain() const { return cameraBrain.get(); }

    void awake() override;
    std::string describe() const override;

  private:
    platform::Camera* GetStandardCameraById(const std::string& camId) const;
    void SetMainCamera();
    void SetVirtualCamsDisable();
    void CamTransition(platform::VirtualCamera& targetCam, float transitionTime,
                       platform::BlendStyle transitionEase);
    void CamTransition(platform::SceneObject& targetCamTr, float transitionTime,
                       platform::Ease transitionEase);

    platform::Ref<platform::CameraBrain> cameraBrain;
};

}  // namespace KestrunePackages::CameraTransition
