/*
 * Converts a screen rectangle into a world position and the world size it covers there, using the
 * main camera's ray, rotation and field of view. The scale helpers read the spans stored by the
 * last completed placing.
 */
#include "presentation/ScreenAnchoredPlace.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/Platform.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

void ScreenAnchoredPlace::Follow() {
    const platform::RectTransform* rect = area.get();
    const platform::Camera* camera = platform::Camera::main();
    // Leaving early keeps the previous position and spans.
    if (!rect || !camera || !platform::services().screen) return;
    const float screenHeight = static_cast<float>(platform::screen().height());
    if (screenHeight <= 0.0f) return;
    const platform::Rect r = rect->screenRect();
    const platform::SceneObject& eye = camera->object();
    const glm::vec3 forward = eye.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 ray = glm::normalize(camera->screenPointToRay(r.center()).direction);
    const float along = glm::dot(ray, forward);
    // A ray nearly square to the view direction would make the division below explode.
    if (along <= 0.01f) return;
    // Dividing by `along` makes `distance` a depth: at 6 with `along` 0.8 the object stands 7.5
    // units along the ray.
    object().setPosition(eye.position() + ray * (distance / along));
    // At depth d a screen height of h pixels spans h / H * 2 d tan(fov / 2) world units.
    const float perPixel =
        2.0f * distance * std::tan(glm::radians(camera->fieldOfView()) * 0.5f) / screenHeight;
    span_ = r.height * perPixel;
    widthSpan_ = r.width * perPixel;
}

std::string ScreenAnchoredPlace::describe() const {
    return fmt::format("over {}, {:.3f} units tall", area ? area->object().name() : "nothing",
                       span_);
}
