#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class RectTransform;
}

// Stands its object where a pop-up shown from it is drawn over a rectangle of the screen overlay,
// whatever the window's shape and the camera's field of view: on the ray through the rectangle's
// middle, a fixed distance before the main camera, at the scale that draws a pop-up as tall as
// `fill` of the rectangle (the rest is room for the pop-up's punch).
class ScreenAnchoredPlace : public platform::Cloneable<ScreenAnchoredPlace> {
  public:
    platform::Ref<platform::RectTransform> area;
    float distance = 6.0f;  // world units before the camera, nearer than anything on the table
    float fill = 0.85f;

    // The scale at which a pop-up `height` world units tall fills the rectangle, as of the last
    // placing.
    float ScaleFor(float height) const { return height > 0.0f ? span_ * fill / height : 1.0f; }
    // The scale at which a pop-up `width` world units wide spans the rectangle's whole width.
    float ScaleForWidth(float width) const { return width > 0.0f ? widthSpan_ / width : 1.0f; }
    // Places the object now, from the main camera as it stands.
    void Follow();

    void update() override { Follow(); }
    std::string describe() const override;

  private:
    float span_ = 1.0f;       // world units the rectangle's height spans at the place
    float widthSpan_ = 1.0f;  // and its width
};
