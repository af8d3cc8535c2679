#pragma once

#include <memory>

#include "platform/SceneObject.h"
#include "presentation/ParticleType.h"

// One entry of the effects catalogue: the template copied into the scene for a kind.
struct Particle {
    ParticleType particleType = ParticleType::Merge;
    std::shared_ptr<platform::SceneObject> effectTemplate;
    float duration = 0.0f;  // designer note of the effect's length; the game does not read it
};
