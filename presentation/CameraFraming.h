#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class RectTransform;
}

// Keeps what must be seen on screen whatever the window's shape: every frame it gives the virtual
// camera on its object the smallest field of view at which every framed box projects inside the
// screen (less a margin) and clear of the panels laid over it (a margin apart): on a portrait
// screen never below the designed one, on a landscape screen as narrow as that allows. On the
// designed 9:16 screen the board fits, so the designed view is kept exactly.
class CameraFraming : public platform::Cloneable<CameraFraming> {
  public:
    struct FramedBox {
        glm::vec3 center{0.0f};
        glm::vec3 halfSize{0.5f};  // world axes
        bool operator==(const FramedBox&) const = default;
    };

    float designFieldOfView = 60.0f;  // vertical degrees
    float margin = 0.02f;             // of the screen's width and height, kept free at each edge
    std::vector<FramedBox> framedBoxes;
    std::vector<platform::Ref<platform::RectTransform>> keepClearOf;  // shown panels only

    // The field of view the screen needs now.
    float FramedFieldOfView() const;

    void update() override;
    std::string describe() const override;

  private:
    // The last answer and everything it was computed from: the camera and the screen stand
    // still for most frames, and eight corners per board box add up at thousands of frames a
    // second.
    struct Framed {
        glm::vec3 position{0.0f};
        glm::quat toCamera{1.0f, 0.0f, 0.0f, 0.0f};
        std::vector<glm::vec4> panels;
        float aspect = 0.0f;
        float designFieldOfView = 0.0f;
        std::vector<FramedBox> boxes;
        float fieldOfView = 0.0f;
    };
    mutable std::optional<Framed> framed_;

    float FieldOfViewFor(glm::vec3 position, glm::quat toCamera,
                         const std::vector<glm::vec4>& panels, float aspect) const;

    // The shown panels in normalised device units (-1..1), each grown by the margin: x min,
    // x max, y min, y max.
    std::vector<glm::vec4> PanelAreas() const;
};
