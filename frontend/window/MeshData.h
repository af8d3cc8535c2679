#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

// Geometry made in code, before it goes to the GPU: triangles in parts, each part drawn with
// one material of the renderer.
struct MeshData {
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
    };

    // How a part looks when the renderer has no material of its own for it: the first
    // material's colour times `shade`, then mixed towards `overlay` by overlay's alpha; its
    // alpha replaced by `alpha` when that is 0 or more.
    struct PartLook {
        glm::vec3 shade{1.0f};
        glm::vec4 overlay{0.0f};
        float alpha = -1.0f;
    };

    struct Part {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        int material = 0;
        PartLook look;
    };

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Part> parts;

    // Starts a part; the triangles added after it belong to it.
    void beginPart(int material) { beginPart(material, PartLook{}); }
    void beginPart(int material, PartLook look) {
        closePart();
        Part p;
        p.firstIndex = static_cast<std::uint32_t>(indices.size());
        p.material = material;
        p.look = look;
        parts.push_back(p);
    }
    // Counts the indices of the last part; called by beginPart and by the mesh factory at the end.
    void closePart() {
        if (parts.empty()) return;
        parts.back().indexCount =
            static_cast<std::uint32_t>(indices.size()) - parts.back().firstIndex;
    }
    // Winds every triangle counter-clockwise as seen from the side its vertex normals face, so
    // the back faces can be culled whatever order a shape put its corners in.
    void orientTriangles() {
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const Vertex& a = vertices[indices[t]];
            const Vertex& b = vertices[indices[t + 1]];
            const Vertex& c = vertices[indices[t + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f)
                std::swap(indices[t + 1], indices[t + 2]);
        }
    }
    std::uint32_t addVertex(glm::vec3 p, glm::vec3 n) {
        vertices.push_back({p, n});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
};
