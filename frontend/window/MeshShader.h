#pragma once

#include <glm/glm.hpp>

#include "frontend/window/GlProgram.h"

// The lit shader of the world's meshes: the scene's directional light with a soft wrap, a sky
// and ground ambient, a small highlight and rim, and a gentle fade into the background colour
// with distance for depth; lit per vertex, from MeshBatch's vertices in world space.
class MeshShader {
  public:
    struct Light {
        glm::vec3 direction{0.3f, -0.8f, 0.52f};  // where the light travels
        glm::vec3 color{1.0f};
        float intensity = 1.0f;
        glm::vec3 ambient{0.35f, 0.37f, 0.42f};
    };

    // `fewestVariants` for Mesa's software renderer, which compiles code for every program,
    // state and set of pixel inputs at its first draw: the meshes then share the flat things'
    // pixel inputs and their blend state (see WorldRenderer), for a quicker first frame;
    // elsewhere solid meshes are drawn unblended with a pixel shader of their colour alone,
    // cheaper at every pixel.
    explicit MeshShader(bool fewestVariants);
    bool fewestVariants() const { return fewestVariants_; }

    // Per frame.
    void begin(const glm::mat4& viewProjection, const glm::vec3& eye, const Light& light,
               const glm::vec4& fogColor, float fogNear, float fogFar);
    // The pixels' shader; with the fewest variants its inputs are QuadBatch's, declared alike.
    static const char* fragmentSource(bool fewestVariants);

  private:
    GlProgram program_;
    GLint viewProjection_, lightDirection_, lightColor_, ambient_, eye_, fogColor_, fogRange_,
        unused_;
    bool fewestVariants_;
};
