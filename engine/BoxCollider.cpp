/*
 * Tests rays against a box that follows its scene object's transform. castableTransform turns away
 * inactive or flattened objects and keeps a cached matrix pair and bounding sphere up to date;
 * intersectUnit drops distant rays by the sphere, then runs the slab test in the box's local
 * space. The cache is written from const methods, so simultaneous queries on one collider need
 * outside locking. Enabling and disabling enters and removes the collider in the component
 * registry.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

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

// The cached transform is left out because it describes the source's hierarchy, and the copy takes
// a serial of its own.
BoxCollider::BoxCollider(const BoxCollider& o)
    : Cloneable<BoxCollider>(o),
      center_(o.center_),
      size_(o.size_),
      isTrigger_(o.isTrigger_),
      serial_(nextColliderSerial()) {}

int BoxCollider::layer() const {
    return hasObject() ? object().layer() : 0;
}

glm::vec3 BoxCollider::worldCenter() const {
    return hasObject() ? object().transformPoint(center_) : center_;
}

void BoxCollider::worldBox(glm::vec3& center, glm::vec3 edges[3]) const {
    const engine::WorldBox b = engine::worldBoxOf(*this);
    center = b.center;
    for (int i = 0; i < 3; ++i) edges[i] = b.half[i] * 2.0f;
}

bool BoxCollider::castableTransform() const {
    if (!hasObject()) return false;
    const SceneObject* leaf = &object();
    if (!leaf->isLive() || leaf->isDestroyed()) return false;

    // One walk up the hierarchy checks activity and whether the cached matrix still holds.
    bool valid = cache_.count >= 0;
    int depth = 0;
    // The walk goes on after a cache mismatch, because an inactive ancestor further up must still
    // reject the box.
    for (const SceneObject* o = leaf; o; o = o->parent(), ++depth) {
        if (!o->activeSelf()) return false;
        if (!valid) continue;
        if (depth >= cache_.count) {
            valid = false;
            continue;
        }
        const CachedLevel& l = cache_.levels[depth];
        valid = l.object == o && l.position == o->localPosition() &&
                l.rotation == o->localRotation() && l.scale == o->localScale();
    }
    // The depth check catches a chain that got shorter: a box detached from its parent matches
    // level 0 but ends at depth 1 where 2 were cached.
    if (valid && depth == cache_.count) {
        // Center and size are not part of the matrices, so changing them only outdates the sphere.
        if (cache_.boxCenter != center_ || cache_.boxSize != size_) refreshSphere();
        return !cache_.degenerate;
    }

    // Rebuild: worldToLocal = inverse(leaf) * inverse(parent) * ... * inverse(root).
    glm::mat4 m(1.0f);
    bool degenerate = false;
    int level = 0;
    for (const SceneObject* o = leaf; o; o = o->parent(), ++level) {
        const glm::vec3 s = o->localScale();
        // A scale this close to zero has no usable inverse. From here on 1 replaces the scale to
        // avoid the division, and the flag makes the result false.
        if (std::fabs(s.x) < 1e-12f || std::fabs(s.y) < 1e-12f || std::fabs(s.z) < 1e-12f)
            degenerate = true;
        const glm::mat4 inv = glm::scale(glm::mat4(1.0f), degenerate ? glm::vec3(1.0f) : 1.0f / s) *
                              glm::mat4_cast(glm::conjugate(o->localRotation())) *
                              glm::translate(glm::mat4(1.0f), -o->localPosition());
        // Each parent's inverse goes on the right, so a world point passes through the root's
        // inverse first and the leaf's last.
        m = m * inv;
        if (level < TransformCache::kMaxLevels)
            cache_.levels[level] = CachedLevel{o, o->localPosition(), o->localRotation(), s};
    }
    // A count of -1 makes `valid` start out false, so a chain that is too deep is rebuilt on each
    // call.
    cache_.count =
        level <= TransformCache::kMaxLevels ? level : -1;  // deeper chains are not cached
    cache_.degenerate = degenerate;
    cache_.worldToLocal = m;
    cache_.localToWorld = degenerate ? leaf->localToWorld() : glm::inverse(m);
    if (!degenerate) refreshSphere();
    return !degenerate;
}

void BoxCollider::refreshSphere() const {
    const glm::mat4& toWorld = cache_.localToWorld;
    // The matrix columns are the local axes in world space, so these are the box's half edges with
    // rotation and scale applied.
    const glm::vec3 h[3] = {glm::vec3(toWorld[0]) * (size_.x * 0.5f),
                            glm::vec3(toWorld[1]) * (size_.y * 0.5f),
                            glm::vec3(toWorld[2]) * (size_.z * 0.5f)};
    float r2 = 0.0f;  // farthest corner; the box may be sheared by a scaled parent
    // Four corners are enough, since the other four are their mirror images at the same distance.
    // An unscaled unit cube gives r2 = 0.75, a radius of about 0.866.
    for (float sy : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const glm::vec3 corner = h[0] + sy * h[1] + sz * h[2];
            r2 = std::max(r2, glm::dot(corner, corner));
        }
    cache_.sphereCenter = glm::vec3(toWorld * glm::vec4(center_, 1.0f));
    // The small padding keeps rounding from rejecting a ray that just touches a corner.
    cache_.sphereRadius = std::sqrt(r2) * 1.0001f + 1e-6f;
    cache_.boxCenter = center_;
    cache_.boxSize = size_;
}

std::optional<float> BoxCollider::intersectUnit(const Ray& ray, float maxDistance,
                                                glm::vec3* normal) const {
    if (!castableTransform()) return std::nullopt;
    // Most boxes are nowhere near the ray: a sphere test decides that in a few multiplications.
    const glm::vec3 toCenter = cache_.sphereCenter - ray.origin;
    // Distance along the ray to the point nearest the sphere's center; it is in world units only
    // because the direction has unit length.
    const float along = glm::dot(toCenter, ray.direction);
    const float r = cache_.sphereRadius;
    // With r = 1, along = -2 lies wholly behind the origin and is dropped, while -0.5 stays
    // because the ray may start inside the sphere.
    if (along + r < 0.0f || along - r > maxDistance) return std::nullopt;
    // Pythagoras gives the squared distance from the center to the ray's line: toCenter (3, 0, 4)
    // along z leaves 25 - 16 = 9, so a radius of 2 misses.
    if (glm::dot(toCenter, toCenter) - along * along > r * r) return std::nullopt;
    // The local direction is not unit length, so the slab parameter stays in world units.
    const glm::mat4& m = cache_.worldToLocal;
    const glm::vec3 o = glm::vec3(m * glm::vec4(ray.origin, 1.0f)) - center_;
    const glm::vec3 d = glm::vec3(m * glm::vec4(ray.direction, 0.0f));
    // The absolute value keeps the half extents positive when a size component is negative.
    const auto hit = engine::slabTest(o, d, glm::abs(size_) * 0.5f, maxDistance);
    if (!hit) return std::nullopt;
    if (normal) {
        if (hit->axis < 0) {
            *normal = -ray.direction;  // started inside
        } else {
            glm::vec3 n(0.0f);
            n[hit->axis] = hit->sign;
            // Normals go to world space with the inverse transpose of local-to-world.
            const glm::vec3 w = glm::transpose(glm::mat3(m)) * n;
            const float len = glm::length(w);
            *normal = len > 0.0f ? w / len : -ray.direction;
        }
    }
    return hit->t;
}

std::optional<float> BoxCollider::intersect(const Ray& ray, float maxDistance) const {
    Ray unit = ray;
    const float len = glm::length(ray.direction);
    // Written as a negation so that a NaN length is turned away along with zero.
    if (!(len > 0.0f)) return std::nullopt;
    unit.direction /= len;
    return intersectUnit(unit, maxDistance, nullptr);
}

std::string BoxCollider::describe() const {
    return fmt::format("size ({:g}, {:g}, {:g}) center ({:g}, {:g}, {:g}){}{}", size_.x, size_.y,
                       size_.z, center_.x, center_.y, center_.z, isTrigger_ ? " trigger" : "",
                       enabled() ? "" : " disabled");
}

void BoxCollider::onEnable() {
    engine::ComponentRegistry<BoxCollider>::instance().add(*this);
}

void BoxCollider::onDisable() {
    engine::ComponentRegistry<BoxCollider>::instance().remove(*this);
}

}  // namespace platform
