/*
 * Keeps a light's direction at unit length and describes the light.
 */
#include <fmt/format.h>

#include "platform/Rendering.h"

namespace platform {

void Light::setDirection(glm::vec3 d) {
    const float len = glm::length(d);
    // A zero vector leaves the previous direction, since dividing by zero length would give NaN.
    if (len > 0.0f) direction_ = d / len;
}

std::string Light::describe() const {
    return fmt::format("direction ({:.2g}, {:.2g}, {:.2g}) intensity {:g}", direction_.x,
                       direction_.y, direction_.z, intensity_);
}

}  // namespace platform
