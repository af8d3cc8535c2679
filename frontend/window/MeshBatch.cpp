/*
 * Gathers mesh copies, transforms them into shared arrays on the CPU and draws index ranges of the
 * result. A frame runs begin(), then add() calls with range() closing each group, then upload(),
 * then draw(). Rebuilding and sending are skipped when the list of copies equals the last one
 * built and sent.
 */
#include "frontend/window/MeshBatch.h"

#include <cstddef>
#include <cstdint>

void MeshBatch::makeBuffers() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

MeshBatch::~MeshBatch() {
    if (!vao_) return;
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void MeshBatch::begin() {
    copies_.clear();
    indexCount_ = 0;
    rangeStart_ = 0;
}

void MeshBatch::add(const MeshLibrary::Part& part, const glm::mat4& model, const glm::vec4& color) {
    if (part.indices.empty()) return;
    // Only the part's address is kept and compared, so the part must stay in place and unchanged
    // while copies refer to it.
    copies_.push_back({&part, model, color});
    indexCount_ += static_cast<std::uint32_t>(part.indices.size());
}

// Two parts of 36 indices give {0, 72}, and 12 more then give {72, 12}; with nothing added the
// count is 0.
MeshBatch::Range MeshBatch::range() {
    const Range r{rangeStart_, indexCount_ - rangeStart_};
    rangeStart_ = indexCount_;
    return r;
}

void MeshBatch::send(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity) {
    if (bytes > capacity) {
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
        capacity = bytes;
    } else if (bytes > 0) {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

bool MeshBatch::build() {
    // The flag makes the first build run even for an empty list, which would equal the empty
    // built_.
    if (builtOnce_ && copies_ == built_) return false;
    vertices_.clear();
    indices_.clear();
    std::size_t vertexCount = 0;
    for (const Copy& c : copies_) vertexCount += c.part->vertices.size();
    vertices_.reserve(vertexCount);
    indices_.reserve(indexCount_);
    for (const Copy& c : copies_) {
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        // The inverse transpose keeps normals perpendicular to their faces under uneven scaling.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(c.model)));
        for (const MeshData::Vertex& v : c.part->vertices)
            vertices_.push_back(
                {glm::vec3(c.model * glm::vec4(v.position, 1.0f)), normals * v.normal, c.color});
        // Indices count from the part's own first vertex: after a copy of 24 vertices, index 0
        // becomes 24.
        for (const std::uint32_t i : c.part->indices) indices_.push_back(base + i);
    }
    built_ = copies_;
    builtOnce_ = true;
    unsent_ = true;
    return true;
}

void MeshBatch::upload() {
    build();
    // Tests the flag, not build()'s result, as build() may have run on its own before.
    if (!unsent_) return;
    if (!vao_) makeBuffers();
    // The index buffer's binding belongs to the bound vertex array, so another mesh's must not be
    // bound here.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Storage is made anew only when the frame outgrows it; otherwise it is written over.
    send(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(Vertex), vertexCapacity_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    send(GL_ELEMENT_ARRAY_BUFFER, indices_.data(), indices_.size() * sizeof(std::uint32_t),
         indexCapacity_);
    unsent_ = false;
}

void MeshBatch::draw(const Range& range) const {
    if (range.count == 0) return;
    glBindVertexArray(vao_);
    // The offset is in bytes: a first index of 72 is 288.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first) *
                                                 sizeof(std::uint32_t)));
    glBindVertexArray(0);
}
