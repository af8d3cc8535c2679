#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "frontend/window/MeshBatch.h"
#include "frontend/window/MeshLibrary.h"
#include "frontend/window/MeshShader.h"
#include "frontend/window/QuadBatch.h"
#include "frontend/window/TextPainter.h"
#include "frontend/window/UiPainter.h"

namespace platform {
class Camera;
class SceneObject;
class MeshRenderer;
class WorldText;
class ParticleEmitter;
class Canvas;
}  // namespace platform

// Draws the world as the main camera sees it, from the engine's rendering data only: every
// MeshRenderer of the loaded scenes with its materials under the scene's light, soft shadows
// that ground the pieces, world texts, particles as glowing billboards, and world-space
// canvases (the pop-ups). The camera's own view and projection matrices are used as they are,
// so what is drawn where is exactly what the game's ray casts hit.
class WorldRenderer {
  public:
    struct Stats {
        int meshes = 0;
        long long triangles = 0;
        int draws = 0;
        int texts = 0;
        int particles = 0;
    };

    WorldRenderer(MeshLibrary& meshes, MeshShader& shader, QuadBatch& batch, TextPainter& text,
                  UiPainter& ui)
        : meshes_(meshes), shader_(shader), batch_(batch), text_(text), ui_(ui) {}

    // Clears to the camera's background and draws the world; without a main camera only a
    // plain background. `viewport` is the drawable size in pixels. Leaves the state flat things
    // draw in (quadState).
    void draw(glm::ivec2 viewport, double timeSeconds);
    static void quadState();
    static void meshState(bool blended);
    const Stats& stats() const { return stats_; }
    const MeshBatch& meshBatch() const { return meshBatch_; }

  private:
    struct MeshItem {
        const MeshLibrary::Part* part;
        glm::mat4 model;
        glm::vec4 color;
        float depth;
        bool floor;  // the ground, under everything
    };
    struct TextItem {
        const platform::WorldText* text;
        glm::mat4 model;
        float depth;
    };
    struct Caster {
        glm::mat4 model;  // of the mesh object; its unit footprint is cast
        bool key;
    };
    struct Tray {
        glm::vec2 min, max;  // x, z
        float top;
    };

    void collect(platform::SceneObject& object);
    void addMesh(const platform::MeshRenderer& renderer, const glm::mat4& model);
    static float liftOf(const glm::mat4& model);
    void batchMeshes();
    void drawBackground(glm::vec4 color);
    void drawShadows();
    void drawTexts();
    void drawParticles();
    float depthOf(const glm::vec3& world) const;

    MeshLibrary& meshes_;
    MeshShader& shader_;
    QuadBatch& batch_;
    TextPainter& text_;
    UiPainter& ui_;

    glm::mat4 view_{1.0f}, viewProjection_{1.0f};
    glm::vec3 eye_{0.0f};
    MeshShader::Light light_;
    bool haveLight_ = false;
    float groundTop_ = 0.0f;
    bool haveGround_ = false;
    bool drawnBefore_ = false;
    std::vector<MeshItem> opaque_, transparent_, outlines_;
    MeshBatch meshBatch_;
    MeshBatch::Range opaqueRange_, outlineRange_, transparentRange_;
    std::vector<glm::vec2> keySpots_;
    std::vector<TextItem> texts_;
    std::vector<const platform::ParticleEmitter*> emitters_;
    std::vector<platform::Canvas*> worldCanvases_;
    std::vector<Caster> casters_;
    std::vector<Tray> trays_;
    Stats stats_;
};
