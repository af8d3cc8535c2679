/*
 * Answers ray and overlap questions about boxes. worldBoxOf and axisAlignedBox produce the same
 * form, so boxesOverlap can compare a collider with a plain query box. slabTest stands apart: its
 * caller must first bring the ray into the box's own space. No state is kept between calls.
 */
#include "engine/ColliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/SceneObject.h"

namespace engine {

using platform::BoxCollider;

// Tracks the latest entry and the earliest exit over the three slabs; the ray misses once entry
// passes exit. From (-3, 0, 0) along +X at a box of half size 1, t1 is 2 and t2 is 4, so it
// returns t 2, axis 0, sign -1.
std::optional<SlabHit> slabTest(glm::vec3 o, glm::vec3 d, glm::vec3 h, float maxT) {
    SlabHit hit;
    float tMax = maxT;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to a slab never crosses its faces, so it can hit only if it starts
        // between them. This also avoids dividing by zero.
        if (std::fabs(d[a]) < 1e-20f) {
            if (o[a] < -h[a] || o[a] > h[a]) return std::nullopt;
            continue;
        }
        const float inv = 1.0f / d[a];
        float t1 = (-h[a] - o[a]) * inv;
        float t2 = (h[a] - o[a]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // hit.t starts at 0, so faces behind the origin are ignored. On an exact tie, as at an
        // edge, the earlier axis is kept.
        if (t1 > hit.t) {
            hit.t = t1;
            hit.axis = a;
            hit.sign = d[a] > 0.0f ? -1.0f : 1.0f;
        }
        tMax = std::min(tMax, t2);
        if (hit.t > tMax) return std::nullopt;
    }
    return hit;
}

WorldBox worldBoxOf(const BoxCollider& collider) {
    WorldBox b;
    // Without an object the result is a box of no size at the world origin.
    if (!collider.hasObject()) return b;
    const glm::mat4* cached = collider.cachedLocalToWorld();
    const glm::mat4 m = cached ? *cached : collider.object().localToWorld();
    b.center = glm::vec3(m * glm::vec4(collider.center(), 1.0f));
    glm::vec3 extent(0.0f);
    for (int i = 0; i < 3; ++i) {
        b.half[i] = glm::vec3(m[i]) * (collider.size()[i] * 0.5f);
        // Summing the absolute half edges gives the furthest reach on each world axis, whatever
        // the rotation or shear.
        extent += glm::abs(b.half[i]);
    }
    b.aabbMin = b.center - extent;
    b.aabbMax = b.center + extent;
    return b;
}

WorldBox axisAlignedBox(glm::vec3 center, glm::vec3 halfExtents) {
    WorldBox b;
    b.center = center;
    // A negative half size would otherwise put aabbMin above aabbMax.
    const glm::vec3 h = glm::abs(halfExtents);
    b.half[0] = {h.x, 0.0f, 0.0f};
    b.half[1] = {0.0f, h.y, 0.0f};
    b.half[2] = {0.0f, 0.0f, h.z};
    b.aabbMin = center - h;
    b.aabbMax = center + h;
    return b;
}

namespace {

// Half the box's extent along the axis, multiplied by the axis length. The centre distance carries
// the same factor, so axes need no normalising.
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
    // The small relative margin makes touching boxes count as apart despite rounding: with half
    // sizes of 1 and centres 2 apart on a unit axis, dist and reach are both 2.
    return dist >= reach - 1e-6f * reach;
}

}  // namespace

bool boxesOverlap(const WorldBox& a, const WorldBox& b) {
    // A cheap rejection by bounds before the costlier axes. Bounds that just touch pass on to the
    // exact tests.
    for (int i = 0; i < 3; ++i) {
        if (a.aabbMax[i] < b.aabbMin[i] || b.aabbMax[i] < a.aabbMin[i]) return false;
    }
    const glm::vec3 between = b.center - a.center;
    // Face normals come from cross products because the edges of a sheared box need not be
    // perpendicular to its faces.
    const glm::vec3 faceA[3] = {glm::cross(a.half[1], a.half[2]), glm::cross(a.half[2], a.half[0]),
                                glm::cross(a.half[0], a.half[1])};
    const glm::vec3 faceB[3] = {glm::cross(b.half[1], b.half[2]), glm::cross(b.half[2], b.half[0]),
                                glm::cross(b.half[0], b.half[1])};
    for (int i = 0; i < 3; ++i) {
        if (separates(a, b, faceA[i], between)) return false;
        if (separates(a, b, faceB[i], between)) return false;
    }
    // Catches boxes that pass each other edge to edge, where no face normal separates them.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separates(a, b, glm::cross(a.half[i], b.half[j]), between)) return false;
    return true;
}

}  // namespace engine
