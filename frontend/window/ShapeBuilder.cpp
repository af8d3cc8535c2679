/*
 * Builds simple solids and flat outlines as triangles, appended to one shared mesh. Each shape
 * works out points and normals in its own space, and put() moves them by the transform and returns
 * the new vertex's index. Grids of points, such as a swept profile or a box face, are joined by
 * gridTriangles(); outlines become fans and strips. Indices count from the mesh's size when a part
 * starts, so its vertices must go in without a break, in the order its triangles expect.
 */
#include "frontend/window/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace {

struct Placed {
    glm::mat4 position;
    glm::mat3 normal;
};

// The inverse transpose keeps normals square to a surface that is scaled unevenly. With x doubled,
// the normal (1, 1, 0) becomes (0.5, 1, 0), still square to the edge (1, -1, 0), now (2, -1, 0).
// The transform must be invertible.
Placed placement(const glm::mat4& t) {
    return {t, glm::transpose(glm::inverse(glm::mat3(t)))};
}

std::uint32_t put(MeshData& m, const Placed& at, glm::vec3 p, glm::vec3 n) {
    const glm::vec3 wn = at.normal * n;
    // Scaling changes a normal's length, so it is made one again; a zero normal points up instead
    // of dividing by zero.
    const float len = glm::length(wn);
    return m.addVertex(glm::vec3(at.position * glm::vec4(p, 1.0f)),
                       len > 0.0f ? wn / len : glm::vec3(0, 1, 0));
}

// Coordinates along one edge of a rounded box face: dense over the two rounds, none in between.
std::vector<float> roundSamples(float half, float radius, int steps) {
    // The tangent gives even angles once roundedBox() bends the points onto the round. With half
    // 1, radius 0.2 and 2 steps the samples are -1, -0.883, -0.8, 0.8, 0.883 and 1: the one wide
    // gap is the flat part.
    const float inner = half - radius;
    std::vector<float> out;
    for (int i = steps; i >= 0; --i)
        out.push_back(-(inner + radius * std::tan(glm::quarter_pi<float>() * i / steps)));
    for (int i = 0; i <= steps; ++i)
        out.push_back(inner + radius * std::tan(glm::quarter_pi<float>() * i / steps));
    return out;
}

// A grid of rows x cols vertices, row-major, as two triangles per cell.
void gridTriangles(MeshData& m, std::uint32_t first, int rows, int cols) {
    // With first 10 and 3 columns, the cell at row 0, column 1 has a = 11, b = 12 and d = 14,
    // giving triangles 11, 14, 12 and 12, 14, 15. Nothing wraps round, so closed shapes repeat
    // their first column at the end.
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(r * cols + c);
            const std::uint32_t b = a + 1;
            const std::uint32_t d = a + static_cast<std::uint32_t>(cols);
            m.addTriangle(a, d, b);
            m.addTriangle(b, d, d + 1);
        }
}

}  // namespace

// Lays a grid on each of the six faces, then pulls its points onto the surface that lies r outside
// a smaller inner box. Neighbouring faces meet halfway round an edge with matching normals, so the
// seam does not show though no vertices are shared.
void ShapeBuilder::roundedBox(const glm::mat4& transform, glm::vec3 size, float radius, int steps) {
    const Placed at = placement(transform);
    const glm::vec3 half = glm::max(size * 0.5f, glm::vec3(1e-4f));
    // The radius stays under half the shortest side, so an inner box is left: size (2, 1, 4) with
    // radius 0.8 gives 0.4995. Above zero, it keeps grid points off the inner box, where the
    // direction below would have no length.
    const float r = std::clamp(radius, 1e-4f, std::min({half.x, half.y, half.z}) * 0.999f);
    const glm::vec3 inner = half - glm::vec3(r);
    steps = std::max(1, steps);
    const std::vector<float> samples[3] = {roundSamples(half.x, r, steps),
                                           roundSamples(half.y, r, steps),
                                           roundSamples(half.z, r, steps)};
    for (int axis = 0; axis < 3; ++axis) {
        const int uAxis = (axis + 1) % 3, vAxis = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
            for (float v : samples[vAxis])
                for (float u : samples[uAxis]) {
                    glm::vec3 q(0.0f);
                    q[axis] = side * half[axis];
                    q[uAxis] = u;
                    q[vAxis] = v;
                    // Points on the flat parts keep their place; the rest wrap round the inner box.
                    const glm::vec3 c = glm::clamp(q, -inner, inner);
                    const glm::vec3 dir = glm::normalize(q - c);
                    put(mesh_, at, c + dir * r, dir);
                }
            gridTriangles(mesh_, first, static_cast<int>(samples[vAxis].size()),
                          static_cast<int>(samples[uAxis].size()));
        }
    }
}

// Turns a half outline about the Y axis, each profile point becoming a ring of vertices. The end
// points lie on the axis, so their rings shrink to a point and close the caps.
void ShapeBuilder::cylinder(const glm::mat4& transform, float radius, float height, float bevel,
                            int segments) {
    const Placed at = placement(transform);
    const float h = height * 0.5f;
    const float b = std::clamp(bevel, 1e-4f, std::min(radius, h) * 0.999f);
    // The profile (distance from the axis, height) with its normals, bottom centre to top centre.
    struct P {
        float r, y, nr, ny;
    };
    std::vector<P> profile;
    profile.push_back({0.0f, -h, 0.0f, -1.0f});
    constexpr int kArc = 4;
    // Lower rim, from facing down to facing out: with radius 1, height 2 and bevel 0.1 it runs
    // from (0.9, -1) to (1, -0.9). The wall is the single band between this arc and the next.
    for (int i = 0; i <= kArc; ++i) {
        const float a = -glm::half_pi<float>() + glm::half_pi<float>() * i / kArc;
        profile.push_back(
            {radius - b + b * std::cos(a), -h + b + b * std::sin(a), std::cos(a), std::sin(a)});
    }
    for (int i = 0; i <= kArc; ++i) {
        const float a = glm::half_pi<float>() * i / kArc;
        profile.push_back(
            {radius - b + b * std::cos(a), h - b + b * std::sin(a), std::cos(a), std::sin(a)});
    }
    profile.push_back({0.0f, h, 0.0f, 1.0f});
    segments = std::max(3, segments);
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const P& p : profile)
        for (int s = 0; s <= segments; ++s) {
            const float t = glm::two_pi<float>() * s / segments;
            const float c = std::cos(t), sn = std::sin(t);
            put(mesh_, at, {p.r * c, p.y, p.r * sn}, {p.nr * c, p.ny, p.nr * sn});
        }
    gridTriangles(mesh_, first, static_cast<int>(profile.size()), segments + 1);
}

// Sweeps a circle along an arc in the XY plane. Each cross-section is spanned by the direction
// away from the arc's centre and by Z, so it stays square to the path. Spheres then round off the
// open ends.
void ShapeBuilder::arcTube(const glm::mat4& transform, float arcRadius, float tubeRadius,
                           float fromDegrees, float toDegrees, int segments, int sides) {
    const Placed at = placement(transform);
    segments = std::max(1, segments);
    sides = std::max(3, sides);
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float t = glm::radians(fromDegrees + (toDegrees - fromDegrees) * i / segments);
        const glm::vec3 radial(std::cos(t), std::sin(t), 0.0f);
        const glm::vec3 centre = radial * arcRadius;
        for (int s = 0; s <= sides; ++s) {
            const float p = glm::two_pi<float>() * s / sides;
            const glm::vec3 n = radial * std::cos(p) + glm::vec3(0, 0, 1) * std::sin(p);
            put(mesh_, at, centre + n * tubeRadius, n);
        }
    }
    gridTriangles(mesh_, first, segments + 1, sides + 1);
    for (float deg : {fromDegrees, toDegrees}) {
        const float t = glm::radians(deg);
        const glm::vec3 end(std::cos(t) * arcRadius, std::sin(t) * arcRadius, 0.0f);
        sphere(transform * glm::translate(glm::mat4(1.0f), end), tubeRadius, 6, sides);
    }
}

// Each face has four vertices of its own, 24 in all: a corner shared by three faces could hold
// only one normal, and the edges would look soft.
void ShapeBuilder::block(const glm::mat4& transform, glm::vec3 size) {
    const Placed at = placement(transform);
    const glm::vec3 half = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
            for (float b : {-1.0f, 1.0f})
                for (float a : {-1.0f, 1.0f}) {
                    glm::vec3 p(0.0f);
                    p[axis] = side * half[axis];
                    p[u] = a * half[u];
                    p[v] = b * half[v];
                    put(mesh_, at, p, n);
                }
            gridTriangles(mesh_, first, 2, 2);
        }
    }
}

// Rings run from the bottom pole (phi 0) to the top (phi pi). About the origin the unit normal is
// also the direction of the point, so n serves for both.
void ShapeBuilder::sphere(const glm::mat4& transform, float radius, int rings, int segments) {
    const Placed at = placement(transform);
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * r / rings;
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * s / segments;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            put(mesh_, at, n * radius, n);
        }
    }
    gridTriangles(mesh_, first, rings + 1, segments + 1);
}

void ShapeBuilder::quad(const glm::mat4& transform) {
    const Placed at = placement(transform);
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (float y : {-0.5f, 0.5f})
        for (float x : {-0.5f, 0.5f}) put(mesh_, at, {x, y, 0.0f}, {0.0f, 0.0f, -1.0f});
    gridTriangles(mesh_, first, 2, 2);
}

namespace {

// The outline of a rounded rectangle in the XZ plane, counter-clockwise seen from above.
std::vector<glm::vec2> roundedOutline(glm::vec2 size, float radius, int segments) {
    // Four corner arcs in turn; the straight sides are the steps from one arc to the next. There
    // are 4 * (segments + 1) points even at radius 0, where each arc's points coincide, and
    // flatRing() relies on equal counts. segments must be at least 1, as it divides.
    const glm::vec2 half = size * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const glm::vec2 inner = half - glm::vec2(r);
    const glm::vec2 centres[4] = {
        {inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
    std::vector<glm::vec2> out;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= segments; ++i) {
            const float a = glm::half_pi<float>() * (c + static_cast<float>(i) / segments);
            out.push_back(centres[c] + glm::vec2(std::cos(a), std::sin(a)) * r);
        }
    return out;
}

}  // namespace

void ShapeBuilder::flatRoundedRect(const glm::mat4& transform, glm::vec2 size, float radius,
                                   int segments) {
    const Placed at = placement(transform);
    const std::vector<glm::vec2> outline = roundedOutline(size, radius, std::max(1, segments));
    const std::uint32_t centre = put(mesh_, at, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const glm::vec2& p : outline) put(mesh_, at, {p.x, 0.0f, p.y}, {0.0f, 1.0f, 0.0f});
    const auto n = static_cast<std::uint32_t>(outline.size());
    for (std::uint32_t i = 0; i < n; ++i) mesh_.addTriangle(centre, first + i, first + (i + 1) % n);
}

// Taking width off the radius too keeps both corner arcs on one centre: size 10, radius 3 and
// width 1 put it at 5 - 3 = 2 for the outer and 4 - 2 = 2 for the inner, so the band stays even.
// width must not pass half the shorter side.
void ShapeBuilder::flatRing(const glm::mat4& transform, glm::vec2 size, float radius, float width,
                            int segments) {
    const Placed at = placement(transform);
    const std::vector<glm::vec2> outer = roundedOutline(size, radius, std::max(1, segments));
    const std::vector<glm::vec2> inner = roundedOutline(
        size - glm::vec2(2.0f * width), std::max(0.0f, radius - width), std::max(1, segments));
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (size_t i = 0; i < outer.size(); ++i) {
        put(mesh_, at, {outer[i].x, 0.0f, outer[i].y}, {0.0f, 1.0f, 0.0f});
        put(mesh_, at, {inner[i].x, 0.0f, inner[i].y}, {0.0f, 1.0f, 0.0f});
    }
    const auto n = static_cast<std::uint32_t>(outer.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t a = first + 2 * i, b = first + 2 * ((i + 1) % n);
        mesh_.addTriangle(a, a + 1, b);
        mesh_.addTriangle(b, a + 1, b + 1);
    }
}

namespace {

// i may equal sides, which gives the first corner again; prism() uses this for its last wall.
glm::vec2 corner(float radius, int i, int sides, float startDegrees) {
    const float a = glm::radians(startDegrees) +
                    glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
    return {radius * std::cos(a), radius * std::sin(a)};
}

}  // namespace

void ShapeBuilder::prism(const glm::mat4& transform, float radius, float height, float bevel,
                         int sides, float startDegrees) {
    const Placed at = placement(transform);
    sides = std::max(3, sides);
    const float h = height * 0.5f;
    const float b = std::clamp(bevel, 0.0f, std::min(radius * 0.5f, height * 0.5f));
    // Above 8 sides the walls take each corner's own direction as normal, which shades them as one
    // round surface; up to 8 each wall is flat.
    const bool round = sides > 8;
    const float inner = radius - b;
    // Caps: fans round their centres.
    for (const float y : {-h, h}) {
        const float r = y > 0.0f ? inner : radius;
        const glm::vec3 n(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        const std::uint32_t centre = put(mesh_, at, {0.0f, y, 0.0f}, n);
        const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (int i = 0; i < sides; ++i) {
            const glm::vec2 c = corner(r, i, sides, startDegrees);
            put(mesh_, at, {c.x, y, c.y}, n);
        }
        const auto count = static_cast<std::uint32_t>(sides);
        for (std::uint32_t i = 0; i < count; ++i)
            mesh_.addTriangle(centre, first + i, first + (i + 1) % count);
    }
    // Walls and the chamfer, one band per side (flat) or shared round the rim (round).
    for (int i = 0; i < sides; ++i) {
        const glm::vec2 c0 = corner(1.0f, i, sides, startDegrees);
        const glm::vec2 c1 = corner(1.0f, i + 1, sides, startDegrees);
        const glm::vec2 mid = glm::normalize(c0 + c1);
        const glm::vec2 n0 = round ? c0 : mid, n1 = round ? c1 : mid;
        // tilt is the upward part of the normal before it is scaled to length 1: 0 is level, and 1
        // leans it 45 degrees up, for the chamfer that goes in by b and up by b at the corners.
        auto band = [&](float rLow, float yLow, float rHigh, float yHigh, float tilt) {
            auto normal = [&](glm::vec2 radial) {
                return glm::normalize(glm::vec3(radial.x, tilt, radial.y));
            };
            const std::uint32_t a = put(mesh_, at, {c0.x * rLow, yLow, c0.y * rLow}, normal(n0));
            const std::uint32_t bb = put(mesh_, at, {c1.x * rLow, yLow, c1.y * rLow}, normal(n1));
            const std::uint32_t c = put(mesh_, at, {c1.x * rHigh, yHigh, c1.y * rHigh}, normal(n1));
            const std::uint32_t d = put(mesh_, at, {c0.x * rHigh, yHigh, c0.y * rHigh}, normal(n0));
            mesh_.addTriangle(a, bb, c);
            mesh_.addTriangle(a, c, d);
        };
        // With radius 1, height 0.4 and bevel 0.1 the wall goes from -0.2 to 0.1 and the chamfer
        // from there to radius 0.9 at 0.2, where it meets the top cap.
        band(radius, -h, radius, h - b, 0.0f);
        if (b > 0.0f) band(radius, h - b, inner, h, 1.0f);
    }
}

// Corners lie further out than the middles of the sides, hence the cosine: a hexagon of radius 1
// and width 0.1 has inner corners at 1 - 0.1155 = 0.8845, and its sides move from 0.866 to 0.766.
void ShapeBuilder::flatPolygonRing(const glm::mat4& transform, float radius, float width, int sides,
                                   float startDegrees) {
    const Placed at = placement(transform);
    sides = std::max(3, sides);
    // The inner outline keeps the band `width` wide across each flat side.
    const float inner = radius - width / std::cos(glm::pi<float>() / static_cast<float>(sides));
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int i = 0; i < sides; ++i) {
        const glm::vec2 o = corner(radius, i, sides, startDegrees);
        // A width too large for the radius brings the inner points to the centre, which fills the
        // polygon.
        const glm::vec2 n = corner(std::max(0.0f, inner), i, sides, startDegrees);
        put(mesh_, at, {o.x, 0.0f, o.y}, {0.0f, 1.0f, 0.0f});
        put(mesh_, at, {n.x, 0.0f, n.y}, {0.0f, 1.0f, 0.0f});
    }
    const auto count = static_cast<std::uint32_t>(sides);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t a = first + 2 * i, b = first + 2 * ((i + 1) % count);
        mesh_.addTriangle(a, a + 1, b);
        mesh_.addTriangle(b, a + 1, b + 1);
    }
}
