#include "engine/ParticleSystem.h"

#include "engine/ComponentRegistry.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace engine {

void ParticleSystem::step(float dt) {
    for (platform::ParticleEmitter* e :
         ComponentRegistry<platform::ParticleEmitter>::instance().live()) {
        if (!e->isActiveAndEnabled()) continue;
        e->simulate(dt);
        if (e->destroyWhenFinished() && e->hasFinished() && !e->object().isDestroyPending() &&
            platform::services().scenes)
            platform::scenes().destroy(e->object());
    }
}

}  // namespace engine
