#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/CameraRig.h"

namespace Kestrune::Core {
class ContentNode;
}

// content/camera.json: the views of the game camera, its blends, its shake and its framing.
struct CameraContent {
    struct View {
        std::string id;
        glm::vec3 followOffset{0.0f};  // from CameraTarget
        glm::vec3 lookAtOffset{0.0f};
        float fieldOfView = 53.0f;
    };
    struct Shake {
        float time = 0.5f;
        float power = 0.5f;
        float frequency = 3.0f;
        bool fadeOut = true;
        float fadeOutTime = 0.15f;
        std::string noiseProfile = "Shake";
    };

    std::string gameViewId = "Game";
    View topView;
    platform::BlendStyle blendStyle = platform::BlendStyle::EaseInOut;
    float blendTime = 1.2f;
    Shake shake;
    float framingMargin = 0.02f;
    // Ranges of the test panel's offset sliders.
    glm::vec3 followOffsetMin{-10.0f, 0.0f, -30.0f}, followOffsetMax{10.0f, 40.0f, 10.0f};
    glm::vec3 lookAtOffsetMin{-10.0f}, lookAtOffsetMax{10.0f};

    // A wrong file throws Kestrune::Core::ContentError naming the file and field.
    static CameraContent Load(const std::string& name = "camera");
    static CameraContent Read(const Kestrune::Core::ContentNode& root);
};
