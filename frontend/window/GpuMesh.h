#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <vector>

#include "frontend/window/MeshData.h"

// A mesh uploaded to the GPU: position and normal per vertex (attributes 0 and 1), indices,
// and the parts to draw one material each. Copies are drawn instanced: each copy's model
// matrix, normal matrix and colour come from an instance buffer (attributes 2 to 9), so a
// whole board of keys is one draw.
class GpuMesh {
  public:
    struct Instance {
        glm::mat4 model{1.0f};
        glm::vec3 normal0{1, 0, 0}, normal1{0, 1, 0},
            normal2{0, 0, 1};  // the normal matrix' columns
        glm::vec4 color{1.0f};
    };

    // `instances` is the shared buffer the copies' data is streamed through.
    GpuMesh(const MeshData& data, GLuint instances);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    const std::vector<MeshData::Part>& parts() const { return parts_; }
    // Draws the part once per instance (the instance buffer must hold them).
    void drawPart(const MeshData::Part& part, int instanceCount) const;
    void bind() const { glBindVertexArray(vao_); }
    int vertexCount() const { return vertexCount_; }

  private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<MeshData::Part> parts_;
    int vertexCount_ = 0;
};
