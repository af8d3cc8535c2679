#include <atomic>

#include <fmt/format.h>

#include "engine/ColliderGeometry.h"
#include "engine/ComponentRegistry.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace platform {

namespace {
unsigned long long nextColliderSerial() {
    static unsigned long long next = 1;
    return next++;
}
}  // namespace

BoxCollider::BoxCollider() : serial_(nextColliderSerial()) {}

BoxCollider::BoxCollider(const BoxCollider& o)
    : Cloneable<BoxCollider>(o), center_(o.center_), size_(o.size_), isTrigger_(o.isTrigger_),
      serial_(nextColliderSerial()) {}

int BoxCollider::layer() const { return hasObject() ? object().layer() : 0; }

glm::vec3 BoxCollider::worldCenter() const { return hasObject() ? object().transformPoint(center_) : center_; }

void BoxCollider::worldBox(glm::vec3& center, glm::vec3 edges[3]) const {
    const engine::WorldBox b = engine::worldBoxOf(*this);
    center = b.center;
    for (int i = 0; i < 3; ++i) edges[i] = b.half[i] * 2.0f;
}

std::optional<float> BoxCollider::intersect(const Ray& ray, float maxDistance) const {
    Ray unit = ray;
    const float len = glm::length(ray.direction);
    if (len <= 0.0f) return std::nullopt;
    unit.direction /= len;
    auto r = engine::rayBox(*this, unit, maxDistance, false);
    if (!r) return std::nullopt;
    return r->distance;
}

std::string BoxCollider::describe() const {
    return fmt::format("size ({:g}, {:g}, {:g}) center ({:g}, {:g}, {:g}){}{}", size_.x, size_.y, size_.z,
                       center_.x, center_.y, center_.z, isTrigger_ ? " trigger" : "",
                       enabled() ? "" : " disabled");
}

void BoxCollider::onEnable() { engine::ComponentRegistry<BoxCollider>::instance().add(*this); }

void BoxCollider::onDisable() { engine::ComponentRegistry<BoxCollider>::instance().remove(*this); }

}  // namespace platform
