#include "engine/ParticleSystem.h"

#include "engine/ComponentRegistry.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace engine {

void ParticleSystem::step(float dt) {
    // Engine code only (a destroy here is a request for the end of the frame): visited in place.
    ComponentRegistry<platform::ParticleEmitter>::instance().forEachQuick(
        [dt](platform::ParticleEmitter& e) {
            if (!e.isActiveAndEnabled()) return;
            e.simulate(dt);
            if (e.destroyWhenFinished() && e.hasFinished() && !e.object().isDestroyPending() &&
                platform::services().scenes)
                platform::scenes().destroy(e.object());
        });
}

}  // namespace engine
