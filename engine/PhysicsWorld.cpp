#include "engine/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ColliderGeometry.h"
#include "engine/ComponentRegistry.h"
#include "engine/FailureReport.h"
#include "platform/SceneObject.h"

namespace engine {

using platform::BoxCollider;
using platform::Ray;
using platform::RaycastHit;

namespace {

bool castable(const BoxCollider& c, int layerMask) {
    return c.isActiveAndEnabled() && platform::Layers::inMask(c.object().layer(), layerMask);
}

bool normalised(const Ray& in, Ray& out) {
    const float len = glm::length(in.direction);
    if (!(len > 0.0f) || !std::isfinite(len)) return false;
    out.origin = in.origin;
    out.direction = in.direction / len;
    return true;
}

// Taking part in contacts: live, enabled, active, and not on its way out this frame.
bool inContact(const BoxCollider& c) {
    if (!c.isActiveAndEnabled() || c.isDestroyPending()) return false;
    for (const platform::SceneObject* o = &c.object(); o; o = o->parent())
        if (o->isDestroyPending()) return false;
    return true;
}

bool hearsContacts(const platform::SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->isDestroyed() && (c->hooks() & platform::Component::kHookContacts)) return true;
    return false;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance,
                                                int layerMask) const {
    Ray unit;
    if (!normalised(ray, unit) || !(maxDistance >= 0.0f)) return std::nullopt;
    const BoxCollider* best = nullptr;
    float bestDistance = maxDistance;
    ComponentRegistry<BoxCollider>::instance().forEachQuick([&](BoxCollider& c) {
        // Cheap tests first; intersectUnit checks the object's activity on its way up the
        // hierarchy.
        if (!c.enabled() || !platform::Layers::inMask(c.layer(), layerMask)) return;
        if (auto t = c.intersectUnit(unit, bestDistance, nullptr);
            t && (!best || *t < bestDistance)) {
            best = &c;
            bestDistance = *t;
        }
    });
    if (!best) return std::nullopt;
    RaycastHit hit;
    hit.distance = best->intersectUnit(unit, maxDistance, &hit.normal).value_or(bestDistance);
    hit.collider = const_cast<BoxCollider*>(best)->ref<BoxCollider>();
    hit.point = unit.getPoint(hit.distance);
    return hit;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance,
                                                 int layerMask) const {
    std::vector<RaycastHit> hits;
    Ray unit;
    if (!normalised(ray, unit) || !(maxDistance >= 0.0f)) return hits;
    ComponentRegistry<BoxCollider>::instance().forEachQuick([&](BoxCollider& c) {
        if (!castable(c, layerMask)) return;
        RaycastHit hit;
        if (auto t = c.intersectUnit(unit, maxDistance, &hit.normal)) {
            hit.collider = c.ref<BoxCollider>();
            hit.distance = *t;
            hit.point = unit.getPoint(*t);
            hits.push_back(std::move(hit));
        }
    });
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance < y.distance;
    });
    return hits;
}

std::vector<BoxCollider*> PhysicsWorld::overlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                                   int layerMask) const {
    std::vector<BoxCollider*> out;
    const WorldBox query = axisAlignedBox(center, halfExtents);
    ComponentRegistry<BoxCollider>::instance().forEachQuick([&](BoxCollider& c) {
        if (castable(c, layerMask) && boxesOverlap(query, worldBoxOf(c))) out.push_back(&c);
    });
    return out;
}

void PhysicsWorld::notify(BoxCollider& self, BoxCollider& other, bool trigger, bool enter) {
    if (self.isDestroyed() || !self.hasObject()) return;
    // A copy: a callback may add or remove components.
    const auto components = self.object().components();
    for (const auto& c : components) {
        if (c->isDestroyed()) continue;
        try {
            if (trigger)
                enter ? c->onTriggerEnter(other) : c->onTriggerExit(other);
            else
                enter ? c->onCollisionEnter(other) : c->onCollisionExit(other);
        } catch (...) {
            reportFailure(std::string(enter ? "Contact enter" : "Contact exit") + " failed in " +
                          c->typeName() + ": " + exceptionText(std::current_exception()));
        }
        if (other.isDestroyed()) return;
    }
}

void PhysicsWorld::listenerJoined(platform::Component& c) {
    listeners_.push_back(Listener{&c, c.weak_from_this()});
}

void PhysicsWorld::listenerLeft(platform::Component& c) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&c](const Listener& l) { return l.component == &c; }),
                     listeners_.end());
}

bool PhysicsWorld::anyListenerInContact() {
    // Listeners torn down with their object, or freed, leave here.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) {
                                        return l.life.expired() || l.component->isDestroyed();
                                    }),
                     listeners_.end());
    for (const Listener& l : listeners_) {
        if (!l.component->hasObject()) continue;
        for (const auto& c : l.component->object().components())
            if (auto* box = platform::componentCast<BoxCollider>(c.get());
                box && !box->isDestroyed() && inContact(*box))
                return true;
    }
    return false;
}

void PhysicsWorld::updateContacts() {
    if (listeners_.empty() && contacts_.empty()) return;
    // No game code runs until the pairs are known, so plain pointers hold until then, and the
    // registry is visited in place. The lists are kept from frame to frame: one frame's worth
    // of colliders and pairs is all they ever hold.
    // Only pairs with a side that hears contacts are tracked; most frames no object does, and
    // then no box is worked out at all.
    const bool anyHears = anyListenerInContact();
    if (!anyHears && contacts_.empty()) return;  // nothing to track and nothing to end
    std::vector<Sweep>& entries = sweep_;
    entries.clear();
    if (anyHears)
        ComponentRegistry<BoxCollider>::instance().forEachQuick([&](BoxCollider& c) {
            if (inContact(c)) entries.push_back(Sweep{&c, WorldBox{}, hearsContacts(c.object())});
        });
    for (Sweep& e : entries) e.box = worldBoxOf(*e.collider);
    // Sweep along x: after sorting by the lower bound, a box can only meet those that start before
    // it ends.
    std::vector<size_t>& order = sweepOrder_;
    order.resize(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        return entries[x].box.aabbMin.x < entries[y].box.aabbMin.x;
    });
    std::vector<Touch>& now = touching_;  // in key order once sorted, each pair once
    now.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        const Sweep& a = entries[order[i]];
        for (size_t j = i + 1; j < order.size(); ++j) {
            const Sweep& b = entries[order[j]];
            if (b.box.aabbMin.x > a.box.aabbMax.x) break;
            if (!a.hears && !b.hears) continue;
            if (a.collider->hasObject() && b.collider->hasObject() &&
                &a.collider->object() == &b.collider->object())
                continue;  // colliders of one object do not touch each other
            if (!boxesOverlap(a.box, b.box)) continue;
            BoxCollider* first = a.collider;
            BoxCollider* second = b.collider;
            if (second->serial() < first->serial()) std::swap(first, second);
            now.push_back(Touch{Key{first->serial(), second->serial()}, first, second});
        }
    }
    const auto byKey = [](const Touch& x, const Touch& y) { return x.key < y.key; };
    std::sort(now.begin(), now.end(), byKey);
    // Serials are unique, so a pair is found at most once by the sweep.
    const auto touchingNow = [&](const Key& key) {
        return std::binary_search(now.begin(), now.end(), Touch{key, nullptr, nullptr}, byKey);
    };

    // Ended contacts first (in key order), then new ones, so a freed collider's serial never
    // lingers.
    std::vector<Contact> ended;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (touchingNow(it->first) && it->second.a && it->second.b) {
            ++it;
            continue;
        }
        ended.push_back(it->second);
        it = contacts_.erase(it);
    }
    std::vector<Key> begun;
    for (const Touch& t : now) {
        if (contacts_.count(t.key)) continue;
        Contact c{t.first->ref<BoxCollider>(), t.second->ref<BoxCollider>(),
                  t.first->isTrigger() || t.second->isTrigger()};
        contacts_.emplace(t.key, c);
        begun.push_back(t.key);
    }

    for (auto& c : ended) {
        auto a = c.a.lock();
        auto b = c.b.lock();
        if (!a || !b) continue;  // one side is gone: nothing left to pass as the other
        notify(*a, *b, c.trigger, false);
        if (!a->isDestroyed() && !b->isDestroyed()) notify(*b, *a, c.trigger, false);
    }
    for (auto& key : begun) {
        auto it = contacts_.find(key);
        if (it == contacts_.end()) continue;
        const Contact c = it->second;
        auto a = c.a.lock();
        auto b = c.b.lock();
        if (!a || !b) continue;
        notify(*a, *b, c.trigger, true);
        if (!a->isDestroyed() && !b->isDestroyed()) notify(*b, *a, c.trigger, true);
    }
}

}  // namespace engine
