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
    copies_.push_back({&part, model, color});
    indexCount_ += static_cast<std::uint32_t>(part.indices.size());
}

MeshBatch::Range MeshBatch::range() {
    const Range r{rangeStart_, indexCount_ - rangeStart_};
    rangeStart_ = indexCount_;
    return r;
}

bool MeshBatch::build() {
    if (builtOnce_ && copies_ == built_) return false;
    vertices_.clear();
    indices_.clear();
    for (const Copy& c : copies_) {
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(c.model)));
        for (const MeshData::Vertex& v : c.part->vertices)
            vertices_.push_back(
                {glm::vec3(c.model * glm::vec4(v.position, 1.0f)), normals * v.normal, c.color});
        for (const std::uint32_t i : c.part->indices) indices_.push_back(base + i);
    }
    built_ = copies_;
    builtOnce_ = true;
    unsent_ = true;
    return true;
}

void MeshBatch::upload() {
    build();
    if (!unsent_) return;
    if (!vao_) makeBuffers();
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Grown with room to spare, so that a board gaining a few keys reuses the storage.
    if (vertices_.size() > vertexCapacity_) {
        vertexCapacity_ = vertices_.size() + vertices_.size() / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    if (!vertices_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                        vertices_.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (indices_.size() > indexCapacity_) {
        indexCapacity_ = indices_.size() + indices_.size() / 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indexCapacity_ * sizeof(std::uint32_t)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (!indices_.empty())
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                        indices_.data());
    unsent_ = false;
}

void MeshBatch::draw(const Range& range) const {
    if (range.count == 0) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first) *
                                                 sizeof(std::uint32_t)));
    glBindVertexArray(0);
}
