#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Platform.h"
#include "platform/Ref.h"

namespace platform {

class SceneObject;

inline constexpr int kAllLayers = ~0;

// Layer names and masks. Built-in layers: "Default" = 0, "TransparentFX" = 1, "Ignore Raycast" = 2,
// "Water" = 4, "UI" = 5. Further layers (3 and 6 to 31) may be named with registerLayer.
struct Layers {
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    // Every layer but "Ignore Raycast": what a ray cast hits when no mask is given.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

    // Layer index of a name, -1 when no layer has that name.
    static int nameToLayer(std::string_view name);
    // Name of a layer index, empty when the index is unnamed or out of 0..31.
    static std::string layerToName(int layer);
    // Bit mask of the named layers; unknown names add nothing.
    static int mask(std::initializer_list<std::string_view> names);
    static int mask(const std::vector<std::string>& names);
    static constexpr int maskOf(int layer) {
        return layer >= 0 && layer < 32 ? int(1u << layer) : 0;
    }
    static constexpr bool inMask(int layer, int mask) { return (maskOf(layer) & mask) != 0; }
    // Names a user layer. Built-in layers cannot be renamed; returns false when refused.
    static bool registerLayer(int layer, std::string name);
};

// A half line: points origin + direction * t for t >= 0. direction is kept unit length by the
// engine's ray builders; a ray cast normalises it anyway.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

// An oriented box collider: center and size in the object's local space, carried by the object's
// world transform (position, rotation and scale). Enabled flag = Component::enabled(); layer = the
// object's layer. Only enabled colliders on active objects are hit by ray casts and take part in
// trigger and collision notifications.
class BoxCollider : public Cloneable<BoxCollider> {
  public:
    BoxCollider();
    BoxCollider(const BoxCollider& o);

    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c) { center_ = c; }
    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 s) { size_ = s; }
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { isTrigger_ = trigger; }
    int layer() const;

    // Center in world space.
    glm::vec3 worldCenter() const;
    // The box in world space: center plus three edge vectors (full lengths, scale and rotation
    // applied).
    void worldBox(glm::vec3& center, glm::vec3 edges[3]) const;
    // Ray test against this box alone (ignores the enabled flag and the layer; a box on an
    // inactive object is never hit). Distance from the ray origin in world units.
    std::optional<float> intersect(const Ray& ray, float maxDistance) const;
    // The same for a unit-length ray, with the world-space face normal of the hit (engine use).
    std::optional<float> intersectUnit(const Ray& unitRay, float maxDistance,
                                       glm::vec3* normal) const;
    // The object's local-to-world matrix, kept up to date cheaply; nullptr when the object is not
    // live and active or is scaled to nothing (engine use).
    const glm::mat4* cachedLocalToWorld() const {
        return castableTransform() ? &cache_.localToWorld : nullptr;
    }
    // Unique per collider for its whole life (copies get new ones); orders notifications.
    unsigned long long serial() const { return serial_; }

    std::string describe() const override;
    void onEnable() override;
    void onDisable() override;

  private:
    // The world-to-local matrix of the object, kept with the local transforms it was built from:
    // a cast compares those (cheap) instead of rebuilding the matrix (dear) for every collider.
    struct CachedLevel {
        const SceneObject* object;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    struct TransformCache {
        static constexpr int kMaxLevels = 8;
        CachedLevel levels[kMaxLevels];
        int count = -1;  // -1: nothing cached
        bool degenerate = false;
        glm::vec3 boxCenter{0.0f};  // center_ and size_ the sphere below was made for
        glm::vec3 boxSize{0.0f};
        glm::vec3 sphereCenter{
            0.0f};  // world-space sphere around the box, to skip most misses cheaply
        float sphereRadius = 0.0f;
        glm::mat4 worldToLocal{1.0f};
        glm::mat4 localToWorld{1.0f};
    };
    // Brings the cache up to date with the object's transform (and the sphere with center and
    // size); false when the object is not live and active in its scene or is scaled to nothing on
    // some axis.
    bool castableTransform() const;
    void refreshSphere() const;

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    bool isTrigger_ = false;
    unsigned long long serial_;
    mutable TransformCache cache_;
};

struct RaycastHit {
    Ref<BoxCollider> collider;
    glm::vec3 point{0.0f};   // world space
    glm::vec3 normal{0.0f};  // world space, unit length, facing the ray
    float distance = 0.0f;   // from the ray origin, world units
    // The hit collider's object, nullptr if it has gone since the cast.
    SceneObject* object() const { return collider ? &collider->object() : nullptr; }
};

// Physics queries against the live scene.
class Physics {
  public:
    virtual ~Physics() = default;
    // Nearest hit within maxDistance among enabled colliders on active objects whose layer is in
    // layerMask. Colliders that contain the ray origin are hit at distance 0.
    virtual std::optional<RaycastHit> raycast(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        int layerMask = Layers::kDefaultRaycastLayers) const = 0;
    // Every hit within maxDistance, nearest first.
    virtual std::vector<RaycastHit> raycastAll(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        int layerMask = Layers::kDefaultRaycastLayers) const = 0;
    // Enabled colliders on active objects that overlap the given world-space box (axis aligned).
    virtual std::vector<BoxCollider*> overlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                                 int layerMask = kAllLayers) const = 0;
};

inline Physics& physics() {
    return *services().physics;
}

}  // namespace platform
