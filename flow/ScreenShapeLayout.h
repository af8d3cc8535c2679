#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "presentation/CameraFraming.h"

namespace platform {
class RectTransform;
class SceneObject;
}  // namespace platform

// The playing screen's two layouts. Portrait is the layout as built: the balances across the top,
// the box beyond the board, the play buttons along the bottom. A landscape screen lays the
// panels out beside the board instead of above and below it: the balances, SETTINGS, the level's
// label and the combo banner's place on the left, the box on the table right of the board with
// the play buttons under it. The layout follows the screen whenever it turns.
class ScreenShapeLayout : public platform::Cloneable<ScreenShapeLayout> {
  public:
    // A widget's place: its anchors (both at `anchor`), position from them and size.
    struct Place {
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
        glm::vec2 position{0.0f}, size{0.0f};
    };
    struct Widget {
        platform::Ref<platform::RectTransform> rect;
        Place landscape;
        Place portrait;  // captured at the first layout
    };
    struct WorldPlace {
        platform::Ref<platform::SceneObject> object;
        glm::vec3 landscape{0.0f};
        glm::vec3 portrait{0.0f};  // captured at the first layout
    };

    std::vector<Widget> widgets;
    std::vector<WorldPlace> worldPlaces;  // the box's places
    // The framing's box, which moves with the box's resting place (`worldPlaces[boxPlace]`).
    platform::Ref<CameraFraming> framing;
    size_t framedBox = 0;
    size_t boxPlace = 0;
    // The table, wider in landscape so the box beside the board still stands on it.
    platform::Ref<platform::SceneObject> table;
    float landscapeTableWidth = 0.0f;

    bool Landscape() const { return applied_ == 1; }
    // Lays the screen out for its shape now (each frame does it when the shape has changed).
    void Apply();

    void start() override { Apply(); }
    void update() override { Apply(); }
    std::string describe() const override;

  private:
    int applied_ = -1;  // -1 before the first layout, 0 portrait, 1 landscape
    bool captured_ = false;
    glm::vec3 portraitTableScale_{1.0f};
    CameraFraming::FramedBox portraitFrame_;
    void Capture();
};
