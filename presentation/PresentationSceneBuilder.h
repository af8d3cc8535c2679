#pragma once

#include "platform/Ref.h"
#include "presentation/PresentationContent.h"

namespace platform {
class SceneObject;
}
namespace KestruneHapticManager {
class HapticManager;
}
class ParticleManager;
class SFXManager;

struct PresentationSceneParts {
    platform::Ref<ParticleManager> particleManager;
    platform::Ref<KestruneHapticManager::HapticManager> hapticManager;
    platform::Ref<SFXManager> sfxManager;
    platform::Ref<platform::SceneObject> comboFeedBackSpawnTr;
};

// Builds the particle manager (effects catalogue and combo place), the haptic manager with
// its developer test keys and the sound player, inside the scene being built.
PresentationSceneParts buildPresentation(const PresentationContent& content);
