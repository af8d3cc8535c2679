/*
 * Turns an object's pose and a few lens settings into view and projection matrices, and maps
 * points between world, viewport (0 to 1) and screen pixels. The screen methods only divide or
 * multiply by the pixel size and leave the rest to the viewport ones, which work in camera space,
 * where z is the distance in front of the camera. Pose and screen size are read afresh on each
 * call, so results follow a moved object or resized window at once. Enabling a camera enters it in
 * the registry that main() searches.
 */
#include "platform/Camera.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"

namespace platform {

namespace {

// Without an installed screen (a bare test), the portrait default the headless engine uses.
constexpr int kFallbackWidth = 540;
constexpr int kFallbackHeight = 960;

// Keeps the perspective divide finite for a point level with the camera, without changing its
// side: 0 becomes 1e-7 and -1e-9 becomes -1e-7.
float safeDepth(float z) {
    constexpr float kMin = 1e-7f;
    if (std::fabs(z) >= kMin) return z;
    return z < 0.0f ? -kMin : kMin;
}

}  // namespace

// Inside this range the tangent of the half angle is positive and finite, which the projection and
// the point conversions divide by or multiply with.
void Camera::setFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f);
}
void Camera::setOrthographicSize(float halfHeight) {
    orthographicSize_ = std::max(halfHeight, 1e-4f);
}
// Must stay above zero: a perspective projection loses all depth resolution with a near plane at
// 0.
void Camera::setNearClipPlane(float d) {
    near_ = std::max(d, 1e-4f);
}
// The floor uses the near distance as it is now, so set near before far. With near at 0.3, asking
// for 0.1 gives 0.301.
void Camera::setFarClipPlane(float d) {
    far_ = std::max(d, near_ + 1e-3f);
}

// The registry keeps enable order, so with several tagged cameras the one enabled earliest wins.
// Null when none qualifies.
Camera* Camera::main() {
    for (Camera* c : engine::ComponentRegistry<Camera>::instance().live())
        if (c->isActiveAndEnabled() && c->object().tag() == kMainCameraTag) return c;
    return nullptr;
}

// At least 1, so aspect() and the screen conversions never divide by zero when the screen reports
// no size.
int Camera::pixelWidth() const {
    return services().screen ? std::max(1, screen().width()) : kFallbackWidth;
}
int Camera::pixelHeight() const {
    return services().screen ? std::max(1, screen().height()) : kFallbackHeight;
}
float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}

// The inverse of the pose, read right to left: move the camera to the origin, undo its rotation,
// then flip. The conjugate is the inverse only while the rotation is a unit quaternion. The
// object's scale plays no part.
glm::mat4 Camera::viewMatrix() const {
    const glm::vec3 p = hasObject() ? object().position() : glm::vec3(0.0f);
    const glm::quat q = hasObject() ? object().rotation() : glm::quat(1, 0, 0, 0);
    // Camera space looks along +Z; eye space (OpenGL) looks along -Z, hence the flip.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flip * glm::mat4_cast(glm::conjugate(q)) * glm::translate(glm::mat4(1.0f), -p);
}

// Expects the flipped eye space of viewMatrix() and maps depth to -1 to 1, as OpenGL does by
// default.
glm::mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic_) {
        const float h = orthographicSize_;
        return glm::orthoRH_NO(-h * a, h * a, -h, h, near_, far_);
    }
    return glm::perspectiveRH_NO(glm::radians(fieldOfView_), a, near_, far_);
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 p = hasObject() ? object().position() : glm::vec3(0.0f);
    const glm::quat q = hasObject() ? object().rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 local = glm::conjugate(q) * (world - p);
    const float a = aspect();
    glm::vec2 ndc;
    if (orthographic_) {
        ndc = {local.x / (orthographicSize_ * a), local.y / orthographicSize_};
    } else {
        const float t = std::tan(glm::radians(fieldOfView_) * 0.5f);
        const float z = safeDepth(local.z);
        ndc = {local.x / (z * t * a), local.y / (z * t)};
    }
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, local.z};
}

// Undoes worldToViewportPoint. The viewport's z is depth along the forward axis, not distance
// along the ray; in perspective a depth of 0 gives the camera's own position for every x and y.
glm::vec3 Camera::viewportToWorldPoint(glm::vec3 viewport) const {
    const glm::vec3 p = hasObject() ? object().position() : glm::vec3(0.0f);
    const glm::quat q = hasObject() ? object().rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
    const float a = aspect();
    const float depth = viewport.z;
    glm::vec3 local;
    if (orthographic_) {
        local = {ndc.x * orthographicSize_ * a, ndc.y * orthographicSize_, depth};
    } else {
        const float t = std::tan(glm::radians(fieldOfView_) * 0.5f);
        local = {ndc.x * depth * t * a, ndc.y * depth * t, depth};
    }
    return p + q * local;
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 s) const {
    return viewportToWorldPoint({s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z});
}

Ray Camera::viewportPointToRay(glm::vec2 viewport) const {
    Ray r;
    r.origin = viewportToWorldPoint({viewport.x, viewport.y, near_});
    if (orthographic_) {
        // Orthographic rays are parallel; only their origin changes with the viewport point.
        r.direction = hasObject() ? object().forward() : glm::vec3(0, 0, 1);
    } else {
        const glm::vec3 p = hasObject() ? object().position() : glm::vec3(0.0f);
        // Every positive depth lies on the same line from the camera, so 1 is as good as another
        // and keeps the vector clear of zero length.
        r.direction = glm::normalize(viewportToWorldPoint({viewport.x, viewport.y, 1.0f}) - p);
    }
    return r;
}

Ray Camera::screenPointToRay(glm::vec2 s) const {
    return viewportPointToRay({s.x / float(pixelWidth()), s.y / float(pixelHeight())});
}

std::string Camera::describe() const {
    if (orthographic_)
        return fmt::format("orthographic size {:g} near {:g} far {:g}", orthographicSize_, near_,
                           far_);
    return fmt::format("perspective fov {:g} near {:g} far {:g}", fieldOfView_, near_, far_);
}

void Camera::onEnable() {
    engine::ComponentRegistry<Camera>::instance().add(*this);
}
void Camera::onDisable() {
    engine::ComponentRegistry<Camera>::instance().remove(*this);
}

}  // namespace platform
