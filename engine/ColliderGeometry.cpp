#include "engine/ColliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/SceneObject.h"

namespace engine {

using platform::BoxCollider;
using platform::Ray;
using platform::SceneObject;

namespace {

constexpr float kTinyScale = 1e-12f;

// Ancestors of an object, root first. Boards are a few levels deep; the small buffer avoids
// allocating in the common case.
struct Chain {
    static constexpr int kInline = 16;
    const SceneObject* inlineLevels[kInline];
    std::vector<const SceneObject*> more;
    int count = 0;

    explicit Chain(const SceneObject& leaf) {
        for (const SceneObject* o = &leaf; o; o = o->parent()) {
            if (count < kInline) inlineLevels[count] = o;
            else more.push_back(o);
            ++count;
        }
    }
    // i = 0 is the leaf, count - 1 the root.
    const SceneObject* at(int i) const { return i < kInline ? inlineLevels[i] : more[i - kInline]; }
};

}  // namespace

std::optional<RayBoxResult> rayBox(const BoxCollider& collider, const Ray& ray, float maxDistance, bool wantNormal) {
    if (!collider.hasObject()) return std::nullopt;
    const Chain chain(collider.object());

    glm::vec3 o = ray.origin;
    glm::vec3 d = ray.direction;
    for (int i = chain.count - 1; i >= 0; --i) {
        const SceneObject* level = chain.at(i);
        const glm::vec3 s = level->localScale();
        if (std::fabs(s.x) < kTinyScale || std::fabs(s.y) < kTinyScale || std::fabs(s.z) < kTinyScale)
            return std::nullopt;
        const glm::quat inv = glm::conjugate(level->localRotation());
        o = (inv * (o - level->localPosition())) / s;
        d = (inv * d) / s;
    }
    o -= collider.center();
    const glm::vec3 h = glm::abs(collider.size()) * 0.5f;

    float tMin = 0.0f;
    float tMax = maxDistance;
    int enterAxis = -1;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-20f) {
            if (o[a] < -h[a] || o[a] > h[a]) return std::nullopt;
            continue;
        }
        const float inv = 1.0f / d[a];
        float t1 = (-h[a] - o[a]) * inv;
        float t2 = (h[a] - o[a]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tMin) {
            tMin = t1;
            enterAxis = a;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }

    RayBoxResult r;
    r.distance = tMin;
    if (wantNormal) {
        if (enterAxis < 0) {
            r.normal = -ray.direction;  // started inside
        } else {
            glm::vec3 n(0.0f);
            n[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
            // Normals go back up with the inverse transpose of each level: R * S^-1.
            for (int i = 0; i < chain.count; ++i) {
                const SceneObject* level = chain.at(i);
                n = level->localRotation() * (n / level->localScale());
            }
            const float len = glm::length(n);
            r.normal = len > 0.0f ? n / len : -ray.direction;
        }
    }
    return r;
}

WorldBox worldBoxOf(const BoxCollider& collider) {
    WorldBox b;
    if (!collider.hasObject()) return b;
    const glm::mat4 m = collider.object().localToWorld();
    b.center = glm::vec3(m * glm::vec4(collider.center(), 1.0f));
    glm::vec3 extent(0.0f);
    for (int i = 0; i < 3; ++i) {
        b.half[i] = glm::vec3(m[i]) * (collider.size()[i] * 0.5f);
        extent += glm::abs(b.half[i]);
    }
    b.aabbMin = b.center - extent;
    b.aabbMax = b.center + extent;
    return b;
}

WorldBox axisAlignedBox(glm::vec3 center, glm::vec3 halfExtents) {
    WorldBox b;
    b.center = center;
    const glm::vec3 h = glm::abs(halfExtents);
    b.half[0] = {h.x, 0.0f, 0.0f};
    b.half[1] = {0.0f, h.y, 0.0f};
    b.half[2] = {0.0f, 0.0f, h.z};
    b.aabbMin = center - h;
    b.aabbMax = center + h;
    return b;
}

namespace {

float radiusOn(const WorldBox& b, glm::vec3 axis) {
    return std::fabs(glm::dot(b.half[0], axis)) + std::fabs(glm::dot(b.half[1], axis)) +
           std::fabs(glm::dot(b.half[2], axis));
}

// True when the axis separates the boxes. Axes too short to trust (parallel edges) never separate.
bool separates(const WorldBox& a, const WorldBox& b, glm::vec3 axis, glm::vec3 between) {
    const float len2 = glm::dot(axis, axis);
    if (len2 < 1e-12f) return false;
    const float ra = radiusOn(a, axis);
    const float rb = radiusOn(b, axis);
    const float dist = std::fabs(glm::dot(between, axis));
    const float reach = ra + rb;
    return dist >= reach - 1e-6f * reach;
}

}  // namespace

bool boxesOverlap(const WorldBox& a, const WorldBox& b) {
    for (int i = 0; i < 3; ++i) {
        if (a.aabbMax[i] < b.aabbMin[i] || b.aabbMax[i] < a.aabbMin[i]) return false;
    }
    const glm::vec3 between = b.center - a.center;
    const glm::vec3 faceA[3] = {glm::cross(a.half[1], a.half[2]), glm::cross(a.half[2], a.half[0]),
                                glm::cross(a.half[0], a.half[1])};
    const glm::vec3 faceB[3] = {glm::cross(b.half[1], b.half[2]), glm::cross(b.half[2], b.half[0]),
                                glm::cross(b.half[0], b.half[1])};
    for (int i = 0; i < 3; ++i) {
        if (separates(a, b, faceA[i], between)) return false;
        if (separates(a, b, faceB[i], between)) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separates(a, b, glm::cross(a.half[i], b.half[j]), between)) return false;
    return true;
}

}  // namespace engine
