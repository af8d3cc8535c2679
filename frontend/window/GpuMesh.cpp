/*
 * Copies a mesh into static GL buffers and records in one vertex array how attributes 0 to 9 read
 * them: 0 and 1 from the mesh's own vertices, 2 to 9 from the shared instance buffer. Creating,
 * drawing and destroying need the GL context current. drawPart() binds nothing itself, so bind()
 * must come before it.
 */
#include "frontend/window/GpuMesh.h"

#include <cstddef>
#include <cstdint>

GpuMesh::GpuMesh(const MeshData& data, GLuint instances)
    : parts_(data.parts), vertexCount_(static_cast<int>(data.vertices.size())) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it has to happen while vao_ is bound; drawPart()
    // then finds its indices through bind() alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                          reinterpret_cast<const void*>(offsetof(MeshData::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                          reinterpret_cast<const void*>(offsetof(MeshData::Vertex, normal)));

    // Each glVertexAttribPointer call captures the buffer bound at that moment, so the attributes
    // from here on read the instances. The buffer stays the caller's: the destructor leaves it
    // alone.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // A mat4 fills four attribute locations, one per column: i = 2 sets location 4, 32 bytes into
    // the model.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(
            2 + i, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(offsetof(Instance, model) + i * sizeof(glm::vec4)));
        // Divisor 1 steps the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(2 + i, 1);
    }
    const std::size_t normals[3] = {offsetof(Instance, normal0), offsetof(Instance, normal1),
                                    offsetof(Instance, normal2)};
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(6 + i);
        glVertexAttribPointer(6 + i, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(normals[i]));
        glVertexAttribDivisor(6 + i, 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(9, 1);
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::drawPart(const MeshData::Part& part, int instanceCount) const {
    if (part.indexCount == 0 || instanceCount <= 0) return;
    // GL takes the start as a byte offset into the index buffer: firstIndex 36 becomes 144.
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(part.firstIndex) *
                                      sizeof(std::uint32_t)),
        instanceCount);
}
