/*
 * Adds a small turn each frame, scaled by the frame's game time.
 */
#include "presentation/RotatingMenuAsset.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/SceneObject.h"
#include "platform/Time.h"

void RotatingMenuAsset::update() {
    const float degrees = kDegreesPerSecond * platform::time().deltaTime();
    if (degrees == 0.0f) return;
    platform::SceneObject& o = object();
    // Multiplying on the right applies the turn about the object's own z axis, whatever its
    // current tilt.
    o.setLocalRotation(o.localRotation() *
                       glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}
