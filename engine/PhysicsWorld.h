#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Physics.h"
#include "platform/Ref.h"

namespace engine {

// Ray casts, overlap queries and the trigger / collision notifications over the enabled box
// colliders of the live scene (kept in the collider registry by their enable and disable steps).
//
// Notifications, once per frame after the tweens: every pair of overlapping colliders whose
// objects are active (and not about to be destroyed) is a contact. A contact that begins sends
// onTriggerEnter when either collider is a trigger, else onCollisionEnter, to every component of
// both objects (first collider's object first, in enable order); one that ends (separated,
// disabled, deactivated, destroy requested) sends the matching exit once. The broad phase sorts the
// colliders' world bounds along x and sweeps, so only boxes whose bounds meet reach the exact
// box-box test. A collider already freed when its contact ends gets no exit (there is nothing left
// to pass).
class PhysicsWorld final : public platform::Physics {
  public:
    std::optional<platform::RaycastHit> raycast(const platform::Ray& ray, float maxDistance,
                                                int layerMask) const override;
    std::vector<platform::RaycastHit> raycastAll(const platform::Ray& ray, float maxDistance,
                                                 int layerMask) const override;
    std::vector<platform::BoxCollider*> overlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                                   int layerMask) const override;

    // Frame stage 5: finds contacts that began or ended since the last call and notifies them.
    void updateContacts();
    size_t contactCount() const { return contacts_.size(); }
    // Forgets every contact without notifying (engine shutdown).
    void clearContacts() { contacts_.clear(); }
    // The scene runtime counts the live components whose class hears contacts; while there
    // are none and no contact is open, a frame has no contacts to work out.
    static void listenerJoined() { ++listeners_; }
    static void listenerLeft() {
        if (listeners_ > 0) --listeners_;
    }

  private:
    struct Contact {
        platform::Ref<platform::BoxCollider> a;
        platform::Ref<platform::BoxCollider> b;
        bool trigger = false;
    };
    using Key =
        std::pair<unsigned long long, unsigned long long>;  // collider serials, smaller first

    static void notify(platform::BoxCollider& self, platform::BoxCollider& other, bool trigger,
                       bool enter);

    std::map<Key, Contact> contacts_;
    static inline std::size_t listeners_ = 0;
};

}  // namespace engine
