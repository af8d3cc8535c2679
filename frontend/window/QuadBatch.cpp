/*
 * Collects quads as four vertices each in a vector and draws them with one indexed call. begin()
 * sets the matrix, shape() and glyph() append, and flush() uploads and draws what has gathered; it
 * also runs when the matrix changes or the batch is full. One shader pair serves both kinds of
 * quad, told apart by the w of the shape attribute, so shapes and glyphs mix in one draw and keep
 * the order they were added in. The output is premultiplied and no blend state is set here: the
 * caller's blending has to be ONE, ONE_MINUS_SRC_ALPHA.
 */
#include "frontend/window/QuadBatch.h"

#include <cstddef>
#include <cstdint>

namespace {

// The locations 0 to 6 follow the order of the attribute table in the constructor; change both
// together. The flat outputs need no blending between corners, as the four vertices of a quad
// carry the same values.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aColor2;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aExtra;
uniform mat4 uMatrix;
out vec2 vCoord;
out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vShape;
flat out vec4 vExtra;
void main() {
    // A shape reads its local position, a glyph its place in the atlas: one input between them.
    vCoord = aShape.w < 0.5 ? aLocal : aUv;
    vColor = aColor;
    vColor2 = aColor2;
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vCoord;
in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vShape;
flat in vec4 vExtra;
uniform sampler2D uAtlas;
out vec4 fragColor;

float roundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    vec4 premultiplied;
    if (vShape.w < 0.5) {
        // Rounded rectangle, with an optional inner border and soft edge.
        float d = roundBox(vCoord, vShape.xy, vShape.z);
        float aa = max(fwidth(d), 1e-5);
        float soft = max(vExtra.x, aa);
        float coverage = clamp(0.5 - d / soft, 0.0, 1.0);
        if (vExtra.x > aa) coverage = 1.0 - smoothstep(-soft, soft * 0.35, d);
        vec4 c = vColor;
        if (vExtra.y > 0.0) {
            float inner = clamp(0.5 - (d + vExtra.y) / aa, 0.0, 1.0);
            c = mix(vColor2, vColor, inner);
        }
        premultiplied = vec4(c.rgb * c.a, c.a) * coverage;
    } else {
        // Distance-field glyph with an outline.
        float s = texture(uAtlas, vCoord).r;
        float aa = max(fwidth(s) * 0.7, 1e-4) + vExtra.x;
        float fill = smoothstep(0.5 - aa, 0.5 + aa, s);
        float edge = 0.5 - vExtra.y;
        float outer = vExtra.y > 0.0 ? smoothstep(edge - aa, edge + aa, s) : fill;
        vec4 f = vec4(vColor.rgb * vColor.a, vColor.a) * fill;
        vec4 o = vec4(vColor2.rgb * vColor2.a, vColor2.a) * max(outer - fill, 0.0);
        premultiplied = f + o * (1.0 - f.a);
    }
    fragColor = premultiplied;
}
)";

}  // namespace

const char* QuadBatch::fragmentSource() {
    return kFragment;
}

// Needs a current OpenGL ES 3 context. The atlas is kept by reference and must outlive the batch.
QuadBatch::QuadBatch(GlyphAtlas& atlas) : program_("quad", kVertex, kFragment), atlas_(atlas) {
    matrixLocation_ = program_.uniform("uMatrix");
    atlasLocation_ = program_.uniform("uAtlas");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Room for a full batch is made once; flush() rewrites its start and relies on never holding
    // more than kMaxQuads quads.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    std::vector<std::uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        // The highest index is 1023 * 4 + 3 = 4095. Above 16384 quads the 16-bit indices would
        // wrap round.
        const auto b = static_cast<std::uint16_t>(q * 4);
        // Two triangles share the diagonal from corner 0 to corner 2; quad 2 gets 8, 9, 10, 8, 10,
        // 11.
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(b + i));
    }
    // The vertex array records this binding, so it has to be made while vao_ is bound; flush()
    // then binds only vao_ to get the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    struct Attribute {
        GLint size;
        std::size_t offset;
    };
    // The place in this table is the shader location. A new Vertex field needs an entry here, a
    // higher loop count and an input in the vertex shader.
    const Attribute attributes[] = {{3, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)},
                                    {2, offsetof(Vertex, local)},    {4, offsetof(Vertex, color)},
                                    {4, offsetof(Vertex, color2)},   {4, offsetof(Vertex, shape)},
                                    {4, offsetof(Vertex, extra)}};
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    glBindVertexArray(0);
    vertices_.reserve(static_cast<size_t>(kMaxQuads) * 4);
}

// Needs the context still current; quads not yet flushed are dropped.
QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::begin(const glm::mat4& matrix) {
    // Shapes of the same space go on in the same draw.
    if (active_ && matrix == matrix_) return;
    // The waiting quads belong to the old matrix, so they are drawn before it is replaced.
    flush();
    matrix_ = matrix;
    active_ = true;
}

QuadBatch::Corners QuadBatch::rectCorners(glm::vec2 min, glm::vec2 size, float z) {
    return {glm::vec3(min.x, min.y, z), glm::vec3(min.x, min.y + size.y, z),
            glm::vec3(min.x + size.x, min.y + size.y, z), glm::vec3(min.x + size.x, min.y, z)};
}

// The size in `s` is ignored: the rectangle's own takes its place, so the two cannot disagree.
void QuadBatch::rect(glm::vec2 min, glm::vec2 size, const Shape& s, float z) {
    Shape sized = s;
    sized.size = size;
    shape(rectCorners(min, size, z), sized);
}

void QuadBatch::shape(const Corners& c, const Shape& s) {
    // An empty shape draws nothing, and the divisions by its size below stay valid.
    if (s.size.x <= 0.0f || s.size.y <= 0.0f) return;
    if (vertices_.size() >= static_cast<size_t>(kMaxQuads) * 4) flush();
    // Soft edges spill outside the shape: grow the quad along its own axes to make room.
    const float pad = s.softness;
    // One shape unit along each axis, in the corners' space: a shape 200 wide spanning 2 world
    // units gives a step of 0.01, so a softness of 10 moves the edge by 0.1. The same steps serve
    // all four corners, which must therefore form a parallelogram.
    const glm::vec3 ux = (c[3] - c[0]) / s.size.x;
    const glm::vec3 uy = (c[1] - c[0]) / s.size.y;
    const glm::vec2 half = s.size * 0.5f;
    // A size of 100 x 40 with radius 30 is cut to 20, which makes a pill; a larger radius would
    // break the distance function.
    const float radius = glm::min(s.radius, glm::min(half.x, half.y));
    const glm::vec4 top = s.colorTop.x < 0.0f ? s.color : s.colorTop;
    const glm::vec4 shapeInfo(half, radius, 0.0f);
    const glm::vec4 extra(s.softness, s.border, 0.0f, 0.0f);
    const glm::vec3 corner[4] = {c[0] - ux * pad - uy * pad, c[1] - ux * pad + uy * pad,
                                 c[2] + ux * pad + uy * pad, c[3] + ux * pad - uy * pad};
    // Local positions grow with the quad, so the true outline stays at the half size: 100 x 40
    // with softness 10 runs to 60 and 30, its edge still at 50 and 20.
    const glm::vec2 local[4] = {{-half.x - pad, -half.y - pad},
                                {-half.x - pad, half.y + pad},
                                {half.x + pad, half.y + pad},
                                {half.x + pad, -half.y - pad}};
    for (int i = 0; i < 4; ++i) {
        const bool upper = i == 1 || i == 2;
        vertices_.push_back({corner[i], glm::vec2(0.0f), local[i], upper ? top : s.color,
                             s.borderColor, shapeInfo, extra});
    }
}

// The corners are used as given, without padding: an outline or blur has to fit inside the quad.
void QuadBatch::glyph(const Corners& c, glm::vec2 uvMin, glm::vec2 uvMax, const GlyphLook& look) {
    if (vertices_.size() >= static_cast<size_t>(kMaxQuads) * 4) flush();
    // The top corners take uvMin.y and the bottom ones uvMax.y, as v runs down the glyph.
    const glm::vec2 uv[4] = {
        {uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
    // w = 1 sends the quad to the distance-field branch; shape() writes 0.
    const glm::vec4 shapeInfo(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 extra(look.softness, look.outline, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(
            {c[i], uv[i], glm::vec2(0.0f), look.color, look.outlineColor, shapeInfo, extra});
}

// Draws nothing before the first begin(). The matrix stays set afterwards, so more quads can
// follow without another begin().
void QuadBatch::flush() {
    if (!active_ || vertices_.empty()) return;
    atlas_.upload();  // glyphs first asked for in this batch
    program_.use();
    GlProgram::set(matrixLocation_, matrix_);
    GlProgram::set(atlasLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    // Four vertices and six indices a quad: 12 vertices make 3 quads and 18 indices.
    const GLsizei quads = static_cast<GLsizei>(vertices_.size() / 4);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    quadsDrawn_ += quads;
    // Keeps the capacity, so the next batch fills without allocating.
    vertices_.clear();
}
