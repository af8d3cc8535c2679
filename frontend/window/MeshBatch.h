#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "frontend/window/MeshLibrary.h"

// The world's meshes of one frame in one vertex and one index buffer: every copy's triangles in
// world space with its colour, so that all the solid pieces are one draw, their outlines another
// and the see-through ones a third, however many pieces the board holds. A software renderer
// (Mesa's on the desktop, the browser's) pays for each draw, and for each instance of an
// instanced one, about as much as for shading a small mesh. A frame made of the same copies as
// the last one sent draws from the buffers as they are.
class MeshBatch {
  public:
    // Position, normal (not normalised) and straight-alpha colour, in world space.
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec4 color;
    };
    // Indices of the buffer, drawn together.
    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    MeshBatch() = default;
    ~MeshBatch();
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;

    // Starts the frame's copies.
    void begin();
    void add(const MeshLibrary::Part& part, const glm::mat4& model, const glm::vec4& color);
    // The copies added since the last range (or the frame's start), as one range.
    Range range();
    // Puts the frame's copies into world space, unless they are the ones put there last (then
    // false, and nothing is done).
    bool build();
    // Builds and sends the frame's copies, unless they are the ones sent last.
    void upload();
    // With the mesh shader in use.
    void draw(const Range& range) const;

    // The copies' vertices in world space and their indices, as last built.
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

  private:
    void makeBuffers();  // at the first upload, so that the building needs no context
    static void send(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity);

    struct Copy {
        const MeshLibrary::Part* part;
        glm::mat4 model;
        glm::vec4 color;
        bool operator==(const Copy&) const = default;
    };

    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<Copy> copies_, built_;
    std::uint32_t indexCount_ = 0, rangeStart_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;  // in bytes
    bool builtOnce_ = false, unsent_ = false;
};
