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
class CuePlayer;
struct BoardSceneParts;

struct PresentationSceneParts {
    platform::Ref<ParticleManager> particleManager;
    platform::Ref<KestruneHapticManager::HapticManager> hapticManager;
    platform::Ref<SFXManager> sfxManager;
    platform::Ref<CuePlayer> cuePlayer;
    platform::Ref<platform::SceneObject> comboFeedBackSpawnTr;
};

// Builds the particle manager (effects catalogue and combo place), the haptic manager with
// its developer test keys, the sound player and the player of the board's and the economy's
// cues, inside the scene being built.
PresentationSceneParts buildPresentation(const PresentationContent& content);

// Dresses a built board: the price tag's coin on every slot cover and the light under the
// places a lifted run may go.
void buildBoardPresentation(const BoardSceneParts& board);
