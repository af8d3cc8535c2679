#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/ColliderGeometry.h"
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
    // The scene runtime reports the components whose class hears contacts as they wake and as
    // they are destroyed alone (with their object, they read as destroyed): only a collider on
    // the object of one of them takes part in a contact, so a frame looks at those few objects
    // before working out any box.
    static void listenerJoined(platform::Component& c);
    static void listenerLeft(platform::Component& c);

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

    // What a frame's contact search works on (kept to spare the allocations each frame).
    struct Sweep {
        platform::BoxCollider* collider;
        WorldBox box;
        bool hears;
    };
    struct Touch {
        Key key;
        platform::BoxCollider* first;
        platform::BoxCollider* second;
    };

    std::map<Key, Contact> contacts_;
    std::vector<Sweep> sweep_;
    std::vector<size_t> sweepOrder_;
    std::vector<Touch> touching_;
    struct Listener {
        platform::Component* component;  // read only while life has not expired
        std::weak_ptr<platform::Component> life;
    };
    // Whether a collider on the object of a live listener takes part in contacts now.
    static bool anyListenerInContact();
    static inline std::vector<Listener> listeners_;
};

}  // namespace engine
