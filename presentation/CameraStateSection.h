#pragma once

#include <nlohmann/json.hpp>

#include "platform/Component.h"

// The `camera` section of the state dump, live while a transition handler exists:
//   mode                  "Virtual" or "Standard"
//   currentId             id of the current virtual camera (null when it has none)
//   live                  name of the camera the brain shows, null without one
//   blending, blendStyle, blendTime, blendProgress   the brain's blend
//   fieldOfView, position the main camera now
//   shake.timer, shake.amplitude, shake.frequency, shake.fadeOutTime, shake.fadeInterpolator
class CameraStateSection : public platform::Cloneable<CameraStateSection> {
  public:
    static constexpr const char* kSectionName = "camera";
    static nlohmann::json Collect();

    void awake() override;
    void onDestroy() override;
};
