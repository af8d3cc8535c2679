#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Widgets.h"

namespace platform {

// What the window renderer reads to draw the world. Nothing here touches a GPU.

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    friend bool operator==(const Material&, const Material&) = default;
};

// A mesh by name, drawn with the object's world transform. Meshes the front end knows: "cube"
// (unit cube), "box", "key", "slot", "lock", "quad", "sphere", "cylinder"; unknown names draw as a
// cube. Visible while the component is enabled and its object active.
class MeshRenderer : public Cloneable<MeshRenderer> {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::string mesh, std::vector<Material> materials = {Material{}})
        : mesh_(std::move(mesh)), materials_(std::move(materials)) {}

    const std::string& mesh() const { return mesh_; }
    void setMesh(std::string m) { mesh_ = std::move(m); }
    const std::vector<Material>& materials() const { return materials_; }
    std::vector<Material>& materials() { return materials_; }
    void setMaterials(std::vector<Material> m) { materials_ = std::move(m); }
    // The first material; a renderer without materials gets a white one on first use.
    const Material& material() const;
    Material& material();
    void setMaterial(Material m);
    bool visible() const { return isActiveAndEnabled(); }

    std::string describe() const override;

  private:
    std::string mesh_ = "cube";
    std::vector<Material> materials_{Material{}};
};

// Text drawn in the world on the object's XY plane, facing -Z (towards a default camera).
// size = height of a line in world units.
class WorldText : public Cloneable<WorldText> {
  public:
    WorldText() = default;
    explicit WorldText(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 c) { color_ = c; }
    float alpha() const { return color_.w; }
    void setAlpha(float a) { color_.w = a; }
    float size() const { return size_; }
    void setSize(float s) { size_ = s; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void setBold(bool b) { bold_ = b; }
    // The widest the text may be drawn, in world units; a longer text is drawn smaller to fit
    // (0 = no limit). A number on a piece stays on the piece.
    float maxWidth() const { return maxWidth_; }
    void setMaxWidth(float w) { maxWidth_ = w; }

    std::string describe() const override;

  private:
    std::string text_;
    glm::vec4 color_{1.0f};
    float size_ = 0.5f;
    float maxWidth_ = 0.0f;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    bool bold_ = false;
};

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

// A particle effect. play() emits burstCount particles at once from the object's world position,
// then, for `duration` seconds (repeating, burst included, when looping), rateOverTime particles
// per second. With playOnAwake, enabling the emitter plays it at the particle step of the same
// frame, so a start colour set right after copying a template applies to the first burst.
// Particles leave in random directions within `spread` degrees of the object's up (+Y) axis
// (180 = every direction), at startSpeed, fall with gravity x 9.81 units/s^2, and fade from
// startColor to endColor (alpha 0 by default) and from startSize to startSize x endSizeFactor over
// their lifetime. The engine steps them after the tweens, in game time, with a generator of its
// own per emitter, so effects never disturb the game's random sequence.
class ParticleEmitter : public Cloneable<ParticleEmitter> {
  public:
    static constexpr float kGravity = 9.81f;

    glm::vec4 startColor() const { return startColor_; }
    void setStartColor(glm::vec4 c);  // also sets endColor to the same colour at alpha 0
    glm::vec4 endColor() const { return endColor_; }
    void setEndColor(glm::vec4 c) {
        catchUp();
        endColor_ = c;
    }
    float startLifetime() const { return startLifetime_; }
    void setStartLifetime(float s) { startLifetime_ = s; }
    float startSpeed() const { return startSpeed_; }
    void setStartSpeed(float s) { startSpeed_ = s; }
    float startSize() const { return startSize_; }
    void setStartSize(float s) {
        catchUp();
        startSize_ = s;
    }
    float endSizeFactor() const { return endSizeFactor_; }
    void setEndSizeFactor(float f) {
        catchUp();
        endSizeFactor_ = f;
    }
    float gravity() const { return gravity_; }  // multiple of 9.81 units/s^2 downwards (-Y)
    void setGravity(float g) { gravity_ = g; }
    int burstCount() const { return burstCount_; }
    void setBurstCount(int n) { burstCount_ = n < 0 ? 0 : n; }
    float rateOverTime() const { return rateOverTime_; }
    void setRateOverTime(float r) { rateOverTime_ = r < 0.0f ? 0.0f : r; }
    float spread() const { return spread_; }  // degrees around +Y
    void setSpread(float degrees) { spread_ = degrees; }
    float duration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    bool looping() const { return looping_; }
    void setLooping(bool l) { looping_ = l; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }
    int maxParticles() const { return maxParticles_; }
    void setMaxParticles(int n) { maxParticles_ = n < 0 ? 0 : n; }
    // Destroy the object once it stopped and its last particle died.
    bool destroyWhenFinished() const { return destroyWhenFinished_; }
    void setDestroyWhenFinished(bool d) { destroyWhenFinished_ = d; }

    void play();
    void stop();   // no more emission; live particles run out
    void clear();  // removes live particles
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    // Played at least once and now finished (stopped, last particle gone).
    bool hasFinished() const { return played_ && !pendingPlay_ && !isPlaying(); }
    // The live particles, moved up to the last simulation step.
    const std::vector<Particle>& particles() const {
        catchUp();
        return particles_;
    }

    // One simulation step of dt game seconds (the engine's particle stage calls it).
    void simulate(float dt);

    std::string describe() const override;
    void onEnable() override;
    void onDisable() override;

  private:
    // Particles are a picture: their motion and fading are worked out when somebody reads them
    // (drawing, a test), replaying the steps since the last read in order, so the result is the
    // one stepping them every frame gives. Which ones live is kept every step, by the age of each
    // burst: all particles of one emission age alike.
    struct Motion {
        float dt;
        float fall;  // speed lost to gravity over dt
        int times;   // equal steps in a row (every step, at a fixed frame time)
    };
    struct Cohort {
        std::size_t count;
        float age;
        float lifetime;
    };
    static constexpr int kMaxDeferredSteps = 512;  // bounds the replay when nobody reads
    void catchUp() const;
    void emit(int count);
    float nextRandom();  // 0..1

    glm::vec4 startColor_{1.0f};
    glm::vec4 endColor_{1.0f, 1.0f, 1.0f, 0.0f};
    float startLifetime_ = 1.0f;
    float startSpeed_ = 3.0f;
    float startSize_ = 0.2f;
    float endSizeFactor_ = 1.0f;
    float gravity_ = 0.0f;
    int burstCount_ = 20;
    float rateOverTime_ = 0.0f;
    float spread_ = 180.0f;
    float duration_ = 1.0f;
    bool looping_ = false;
    bool playOnAwake_ = true;
    int maxParticles_ = 1000;
    bool destroyWhenFinished_ = false;

    bool emitting_ = false;
    bool pendingPlay_ = false;
    bool played_ = false;
    float elapsed_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::uint64_t rng_ = 0;
    mutable std::vector<Particle> particles_;
    std::vector<Cohort> cohorts_;           // consecutive runs of particles_, oldest first
    mutable std::vector<Motion> deferred_;  // steps not yet applied to particles_
    mutable int deferredSteps_ = 0;
};

// The scene's directional light. direction = where the light travels, in world space.
class Light : public Cloneable<Light> {
  public:
    glm::vec3 direction() const { return direction_; }
    void setDirection(glm::vec3 d);
    glm::vec3 color() const { return color_; }
    void setColor(glm::vec3 c) { color_ = c; }
    float intensity() const { return intensity_; }
    void setIntensity(float i) { intensity_ = i; }
    glm::vec3 ambient() const { return ambient_; }  // colour added to every lit surface
    void setAmbient(glm::vec3 a) { ambient_ = a; }

    std::string describe() const override;

  private:
    glm::vec3 direction_{0.3f, -0.8f, 0.52f};
    glm::vec3 color_{1.0f, 0.96f, 0.9f};
    float intensity_ = 1.0f;
    glm::vec3 ambient_{0.35f, 0.37f, 0.42f};
};

}  // namespace platform
