/*
 * Works out where a virtual camera wants to be and look, from its follow and look-at targets or,
 * lacking those, from its own object. Enabling puts it in the component registry with a fresh
 * activation stamp and disabling takes it out.
 */
#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/ComponentRegistry.h"
#include "platform/CameraRig.h"
#include "platform/SceneObject.h"

namespace platform {

namespace {
// Stamps start at 1 and grow with each call, so a camera that is enabled again counts as the
// newest among equal priorities.
unsigned long long nextActivationStamp() {
    static unsigned long long next = 1;
    return next++;
}
}  // namespace

glm::vec3 VirtualCamera::desiredPosition() const {
    if (SceneObject* f = follow_.get()) return f->position() + followOffset_;
    return hasObject() ? object().position() : glm::vec3(0.0f);
}

glm::quat VirtualCamera::desiredRotation() const {
    SceneObject* target = lookAt_.get();
    if (!target) return hasObject() ? object().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 dir = target->position() + lookAtOffset_ - desiredPosition();
    const float len = glm::length(dir);
    // With the target at the camera's position there is no direction to normalize.
    if (len < 1e-6f) return hasObject() ? object().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 forward = dir / len;
    // Left-handed look rotation: +Z towards the target, +Y as close to world up as it can be.
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Within about 0.8 degrees of vertical, world up is nearly parallel to the view and gives no
    // usable side axis. Looking straight down uses +Z as up, straight up uses -Z.
    if (std::fabs(glm::dot(forward, up)) > 0.9999f)
        up = glm::vec3(0.0f, 0.0f, forward.y > 0.0f ? -1.0f : 1.0f);
    // The quaternion is rebuilt only when its inputs change.
    if (!aim_ || aim_->forward != forward || aim_->up != up)
        aim_ = Aim{forward, up, glm::quatLookAtLH(forward, up)};
    return aim_->rotation;
}

bool VirtualCamera::isLive() const {
    for (CameraBrain* b : engine::ComponentRegistry<CameraBrain>::instance().live())
        if (b->isActiveAndEnabled() && b->liveCamera() == this) return true;
    return false;
}

std::string VirtualCamera::describe() const {
    return fmt::format(
        "priority {}{}{}{}", priority_, follow_ ? " following " + follow_->name() : std::string(),
        lookAt_ ? " looking at " + lookAt_->name() : std::string(), isLive() ? " live" : "");
}

void VirtualCamera::onCloned(const CloneMap& map) {
    follow_ = map.remap(follow_);
    lookAt_ = map.remap(lookAt_);
}

void VirtualCamera::onEnable() {
    activationStamp_ = nextActivationStamp();
    engine::ComponentRegistry<VirtualCamera>::instance().add(*this);
}

void VirtualCamera::onDisable() {
    engine::ComponentRegistry<VirtualCamera>::instance().remove(*this);
}

}  // namespace platform
