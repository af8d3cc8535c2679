#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/Physics.h"

namespace engine {

// Geometry of box colliders in world space: ray tests and box-box overlap.

// Slab test of a ray against the box centred at the origin with the given half size, in the box's
// own space. The direction need not be unit length: the returned parameter t is in units of it.
// A ray starting inside hits at t = 0 with axis -1; otherwise axis is the entered face's axis and
// sign the face's outward direction along it.
struct SlabHit {
    float t = 0.0f;
    int axis = -1;
    float sign = 0.0f;
};
std::optional<SlabHit> slabTest(glm::vec3 origin, glm::vec3 direction, glm::vec3 half, float maxT);

// A collider's box in world space: center plus half edge vectors (the world matrix's columns times
// half the size, so a sheared parent gives a parallelepiped) and its axis-aligned bounds.
struct WorldBox {
    glm::vec3 center{0.0f};
    glm::vec3 half[3]{};
    glm::vec3 aabbMin{0.0f};
    glm::vec3 aabbMax{0.0f};
};

WorldBox worldBoxOf(const platform::BoxCollider& collider);
WorldBox axisAlignedBox(glm::vec3 center, glm::vec3 halfExtents);

// Separating-axis test of two boxes (15 axes). Boxes that only touch do not overlap.
bool boxesOverlap(const WorldBox& a, const WorldBox& b);

}  // namespace engine
