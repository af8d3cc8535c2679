#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/Physics.h"

namespace engine {

// Geometry of box colliders in world space: ray tests and box-box overlap.

struct RayBoxResult {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};  // world space, unit; only filled when asked for
};

// Ray (unit direction) against one collider's oriented box. The ray is carried into the collider's
// local space level by level through its object's ancestors (inverse translation, rotation, then
// scale), so rotation and non-uniform scale anywhere in the chain are exact, and the ray
// parameter stays in world units. A collider with a zero scale on some axis is never hit.
std::optional<RayBoxResult> rayBox(const platform::BoxCollider& collider, const platform::Ray& unitRay,
                                   float maxDistance, bool wantNormal);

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
