#pragma once

#include <string>

#include "platform/Camera.h"
#include "platform/Ref.h"

namespace KestrunePackages::CameraTransition {

// A target of standard transitions: only its camera object's position and rotation are used.
struct StandardCamInfo {
    std::string camId;
    platform::Ref<platform::Camera> standardCamera;
};

}  // namespace KestrunePackages::CameraTransition
