#include "frontend/window/MeshShader.h"

namespace {

// Lit per vertex: the meshes are finely rounded where light changes fast, and a software
// renderer shades the screen many times faster when a pixel only interpolates its colour.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;  // in the world (MeshBatch)
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
out vec2 vCoord;
out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vShape;
flat out vec4 vExtra;
void main() {
    // Unused by the pixels (see below); distinct, non-constant values, so that the compiler
    // keeps each of them.
    vCoord = aPosition.xy;
    vColor2 = aColor;
    vShape = vec4(aNormal, aPosition.z);
    vExtra = vec4(aPosition.zx, aNormal.zx);
    vec4 world = vec4(aPosition, 1.0);
    vec3 n = normalize(aNormal);
    vec3 toLight = -uLightDirection;
    vec3 toEye = normalize(uEye - world.xyz);
    float ndl = dot(n, toLight);
    // Wrapped diffuse keeps the shaded sides coloured instead of black.
    float diffuse = clamp(ndl * 0.7 + 0.3, 0.0, 1.0);
    // Sky from above, a darker bounce from below.
    float up = n.y * 0.5 + 0.5;
    vec3 ambient = uAmbient * mix(0.75, 1.15, up);
    vec3 lit = aColor.rgb * (ambient + uLightColor * diffuse * 0.85);
    float s = max(dot(n, normalize(toLight + toEye)), 0.0) * step(0.0, ndl);
    s *= s; s *= s; s *= s; s *= s; s *= s;  // ^32
    float r = 1.0 - max(dot(n, toEye), 0.0);
    lit += uLightColor * (s * 0.22) + vec3(r * r * r * 0.18) * (0.5 + 0.5 * up);
    float fog = clamp((distance(uEye, world.xyz) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    lit = mix(lit, uFogColor.rgb, fog * fog * 0.55);
    vColor = vec4(lit * aColor.a, aColor.a);
    gl_Position = uViewProjection * world;
}
)";

// Under Mesa's software renderer the pixels take the flat things' inputs, read the same way
// (QuadBatch's shader), though only the colour counts: it makes one triangle set-up for the two
// programs instead of one each (about 12 ms of its code generation at the first frame). The zero
// weight is a uniform so that the compiler cannot drop the unused inputs.
const char* kSharedFragment = R"(#version 300 es
precision highp float;
in vec2 vCoord;
in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vShape;
flat in vec4 vExtra;
uniform float uUnused;
out vec4 fragColor;
void main() {
    fragColor = vColor + uUnused * (vec4(vCoord, vExtra.xy) + vColor2 + vShape);
}
)";

// Elsewhere the pixels take the colour alone: each input costs every pixel its interpolation (the
// browser's software renderer shaded a late board's meshes about a third faster so).
const char* kPlainFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

}  // namespace

const char* MeshShader::fragmentSource(bool fewestVariants) {
    return fewestVariants ? kSharedFragment : kPlainFragment;
}

MeshShader::MeshShader(bool fewestVariants)
    : program_("mesh", kVertex, fragmentSource(fewestVariants)), fewestVariants_(fewestVariants) {
    viewProjection_ = program_.uniform("uViewProjection");
    lightDirection_ = program_.uniform("uLightDirection");
    lightColor_ = program_.uniform("uLightColor");
    ambient_ = program_.uniform("uAmbient");
    eye_ = program_.uniform("uEye");
    fogColor_ = program_.uniform("uFogColor");
    fogRange_ = program_.uniform("uFogRange");
    unused_ = program_.uniform("uUnused");
}

void MeshShader::begin(const glm::mat4& viewProjection, const glm::vec3& eye, const Light& light,
                       const glm::vec4& fogColor, float fogNear, float fogFar) {
    program_.use();
    GlProgram::set(viewProjection_, viewProjection);
    const float len = glm::length(light.direction);
    GlProgram::set(lightDirection_, len > 0.0f ? light.direction / len : glm::vec3(0, -1, 0));
    GlProgram::set(lightColor_, light.color * light.intensity);
    GlProgram::set(ambient_, light.ambient);
    GlProgram::set(eye_, eye);
    GlProgram::set(fogColor_, fogColor);
    glUniform2f(fogRange_, fogNear, fogFar);
    GlProgram::set(unused_, 0.0f);
}
