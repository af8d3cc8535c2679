#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "frontend/window/GlProgram.h"
#include "frontend/window/GlyphAtlas.h"

// Batched quads for everything flat: rounded rectangles and soft discs drawn as distance
// functions (sharp at any scale, with soft edges for shadows and glows), and distance-field
// glyphs with an optional outline. A quad is given by its four corners in any space (screen
// pixels with an orthographic matrix, or the world with the camera's), so widgets that turn
// or scale and texts in the world go through the same path. Colours are straight alpha; the
// batch draws premultiplied.
class QuadBatch {
  public:
    // bottom-left, top-left, top-right, bottom-right
    using Corners = std::array<glm::vec3, 4>;

    struct Shape {
        glm::vec2 size{0.0f};   // of the shape, in the units its corners span
        float radius = 0.0f;    // corner radius; min(size)/2 makes a pill or a disc
        float softness = 0.0f;  // edge blur width (shadows, glows); 0 = crisp
        float border = 0.0f;    // width of an inner border in borderColor; 0 = none
        glm::vec4 color{1.0f};
        glm::vec4 colorTop{-1.0f};  // gradient to this colour at the top; x < 0 = flat colour
        glm::vec4 borderColor{0.0f};
    };

    struct GlyphLook {
        glm::vec4 color{1.0f};
        glm::vec4 outlineColor{0.0f};
        float outline = 0.0f;   // outline width, in distance-field units (0 .. 0.45)
        float softness = 0.0f;  // extra edge blur, in distance-field units (drop shadows)
    };

    explicit QuadBatch(GlyphAtlas& atlas);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts drawing with a matrix; ends an earlier batch of another matrix first (one of the
    // same goes on, drawn with it as one).
    void begin(const glm::mat4& matrix);
    void shape(const Corners& corners, const Shape& s);
    // A shape on an axis-aligned rectangle (x, y = bottom-left) at depth z.
    void rect(glm::vec2 min, glm::vec2 size, const Shape& s, float z = 0.0f);
    void glyph(const Corners& corners, glm::vec2 uvMin, glm::vec2 uvMax, const GlyphLook& look);
    void flush();
    int quadsDrawn() const { return quadsDrawn_; }
    void resetStats() { quadsDrawn_ = 0; }

    static Corners rectCorners(glm::vec2 min, glm::vec2 size, float z = 0.0f);
    // The pixels' shader; the meshes' takes the same inputs (see MeshShader).
    static const char* fragmentSource();

  private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec2 local;
        glm::vec4 color;
        glm::vec4 color2;
        glm::vec4 shape;  // half width, half height, radius, mode
        glm::vec4 extra;  // softness, border/outline
    };
    // Quads per draw; a fuller batch is drawn and goes on. Kept small: the software renderer
    // clears every buffer it makes, and the first frame waits for that.
    static constexpr int kMaxQuads = 1024;

    GlProgram program_;
    GLint matrixLocation_ = -1;
    GLint atlasLocation_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GlyphAtlas& atlas_;
    glm::mat4 matrix_{1.0f};
    std::vector<Vertex> vertices_;
    bool active_ = false;
    int quadsDrawn_ = 0;
};
