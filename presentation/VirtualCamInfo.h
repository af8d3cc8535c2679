#pragma once

#include <string>

#include "platform/CameraRig.h"
#include "platform/Ref.h"

namespace KestrunePackages::CameraTransition {

// A target of virtual transitions.
struct VirtualCamInfo {
    std::string camId;
    platform::Ref<platform::VirtualCamera> virtualCamera;
};

}  // namespace KestrunePackages::CameraTransition
