#pragma once

#include <glm/glm.hpp>

#include "frontend/window/MeshData.h"

// Solid shapes appended to a mesh, each placed by a transform (translation, rotation, scale):
// the pieces the game's meshes are made of.
class ShapeBuilder {
  public:
    explicit ShapeBuilder(MeshData& mesh) : mesh_(mesh) {}

    // A box of `size` centred on the origin with edges and corners rounded by `radius`
    // (smooth normals; `steps` segments per quarter round).
    void roundedBox(const glm::mat4& transform, glm::vec3 size, float radius, int steps = 3);
    // An upright cylinder (axis +Y) centred on the origin; its top and bottom rims are rounded
    // by `bevel`.
    void cylinder(const glm::mat4& transform, float radius, float height, float bevel,
                  int segments = 32);
    // A tube of `tubeRadius` bent along an arc of `arcRadius` in the XY plane around the origin,
    // from `fromDegrees` to `toDegrees` (0 = +X, 90 = +Y), with round ends.
    void arcTube(const glm::mat4& transform, float arcRadius, float tubeRadius, float fromDegrees,
                 float toDegrees, int segments = 16, int sides = 10);
    // A plain box of `size` centred on the origin, flat faces and sharp edges: small parts.
    void block(const glm::mat4& transform, glm::vec3 size);
    void sphere(const glm::mat4& transform, float radius, int rings = 12, int segments = 20);
    // A flat quad in the XY plane facing -Z, 1 x 1.
    void quad(const glm::mat4& transform);
    // A flat rounded rectangle in the XZ plane facing +Y (x, z size): decals on other pieces.
    void flatRoundedRect(const glm::mat4& transform, glm::vec2 size, float radius,
                         int segments = 4);
    // The border of such a rectangle, `width` wide, inside its outline.
    void flatRing(const glm::mat4& transform, glm::vec2 size, float radius, float width,
                  int segments = 4);
    // An upright prism (axis +Y) on a regular polygon of `sides` corners at `radius`, the first
    // at `startDegrees` from +X towards +Z; its top edge is chamfered by `bevel`. Up to eight
    // sides its faces are flat, beyond that it is shaded as a round disc.
    void prism(const glm::mat4& transform, float radius, float height, float bevel, int sides,
               float startDegrees = 0.0f);
    // The border of such a polygon, `width` wide inside its outline, in the XZ plane facing +Y.
    void flatPolygonRing(const glm::mat4& transform, float radius, float width, int sides,
                         float startDegrees = 0.0f);

  private:
    MeshData& mesh_;
};
