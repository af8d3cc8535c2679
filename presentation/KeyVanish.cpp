/*
 * Copies a key's look and pose onto a free-standing object, then lets a tween lift, shrink and
 * fade that copy before destroying it. Nothing in the tween refers to the key, so the key may go
 * away right after Play returns.
 */
#include "presentation/KeyVanish.h"

#include <glm/glm.hpp>
#include <vector>

#include "board/Key.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"

void KeyVanish::Play(const Key& key) {
    const platform::MeshRenderer* body = key._meshRenderer.get();
    if (!body || !body->hasObject()) return;
    platform::Scenes& scenes = platform::scenes();
    platform::Ref<platform::SceneObject> ghost = scenes.createObject("KeyVanish");
    const platform::SceneObject& from = body->object();
    ghost->setPosition(from.position());
    ghost->setRotation(from.rotation());
    // The ghost is given no parent, so it takes the key's world scale rather than the local one.
    ghost->setLocalScale(from.lossyScale());
    auto& look = ghost->addComponent<platform::MeshRenderer>(body->mesh(), body->materials());
    // The untouched colours: each frame fades from these, so the fade does not compound.
    const std::vector<platform::Material> start = body->materials();
    platform::Ref<platform::MeshRenderer> lookRef = look.ref<platform::MeshRenderer>();
    const glm::vec3 at = ghost->position(), size = ghost->localScale();
    platform::tweens()
        .value(0.0f, 1.0f, kDuration,
               [ghost, lookRef, start, at, size](float t) {
                   platform::SceneObject* o = ghost.get();
                   platform::MeshRenderer* r = lookRef.get();
                   if (!o || !r) return;
                   // At t = 0.5 the ghost is 0.45 up, at 0.7 of its size and at half its alpha; at
                   // the end its size is 0.4.
                   o->setPosition(at + glm::vec3(0.0f, kRise * t, 0.0f));
                   o->setLocalScale(size * (1.0f - 0.6f * t));
                   // Faded in place: the ghost's own copy of the materials, every frame.
                   std::vector<platform::Material>& m = r->materials();
                   if (m.size() != start.size()) m = start;
                   for (size_t i = 0; i < m.size(); ++i) {
                       m[i].color = start[i].color;
                       m[i].color.w *= 1.0f - t;
                   }
               })
        .setEase(platform::Ease::OutQuad)
        .setTarget(*ghost)
        .onComplete([ghost] {
            // The ghost may already be gone, for instance with its scene.
            if (platform::SceneObject* o = ghost.get()) platform::scenes().destroy(*o);
        });
}
