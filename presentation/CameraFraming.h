#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class RectTransform;
}

// Keeps what must be seen on screen whatever the window's shape: every frame it gives the virtual
// camera on its object the smallest field of view, never below the designed one, at which every
// framed box projects inside the screen (less a margin) and, on a landscape screen, clear of the
// panels. On the designed 9:16 screen the board fits, so the designed view is kept exactly.
class CameraFraming : public platform::Cloneable<CameraFraming> {
  public:
    struct FramedBox {
        glm::vec3 center{0.0f};
        glm::vec3 halfSize{0.5f};  // world axes
    };

    float designFieldOfView = 60.0f;  // vertical degrees
    float margin = 0.02f;             // of the screen's width and height, kept free at each edge
    std::vector<FramedBox> framedBoxes;
    std::vector<platform::Ref<platform::RectTransform>> keepClearOf;  // landscape only

    // The field of view the screen needs now.
    float FramedFieldOfView() const;

    void update() override;
    std::string describe() const override;

  private:
    // Free part of the screen in normalised device units (-1..1): x min, x max, y min, y max.
    glm::vec4 FreeArea() const;
};
