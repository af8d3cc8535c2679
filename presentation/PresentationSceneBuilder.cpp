/*
 * Creates the scene objects for effects, haptics and sound, and hands each its part of the loaded
 * content. Each component is added first and configured straight after, so its settings are not
 * there yet while it is being added. The returned parts are Refs to the managers and the combo
 * place, for the caller to wire up further.
 */
#include "presentation/PresentationSceneBuilder.h"

#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "presentation/HapticManager.h"
#include "presentation/HapticTest.h"
#include "presentation/ParticleManager.h"
#include "presentation/SFXManager.h"

PresentationSceneParts buildPresentation(const PresentationContent& content) {
    PresentationSceneParts parts;
    platform::Scenes& scenes = platform::scenes();

    // Made before the particle manager, which receives it as the spot for combo and bonus pop-ups.
    platform::Ref<platform::SceneObject> comboPlace = scenes.createObject("ComboFeedbackSpawn");
    comboPlace->setPosition(content.comboFeedbackPlace);
    parts.comboFeedBackSpawnTr = comboPlace;

    platform::Ref<platform::SceneObject> particlesObj = scenes.createObject("ParticleManager");
    auto& particles = particlesObj->addComponent<ParticleManager>();
    particles.SetParticlesConfig(content.effects);
    particles.SetComboFeedBackSpawnTr(comboPlace);
    parts.particleManager = particles.ref<ParticleManager>();

    platform::Ref<platform::SceneObject> hapticObj = scenes.createObject("HapticManager");
    auto& haptics = hapticObj->addComponent<KestruneHapticManager::HapticManager>();
    haptics.SetHapticSettings(content.haptics);
    // Shares the haptic manager's object.
    hapticObj->addComponent<HapticTest>();
    parts.hapticManager = haptics.ref<KestruneHapticManager::HapticManager>();

    // The listener is found at creation: the main camera.
    platform::Ref<platform::SceneObject> sfxObj = scenes.createObject("SFXManager");
    auto& sfx = sfxObj->addComponent<SFXManager>();
    sfx.SetAudioClipList(content.sounds);
    parts.sfxManager = sfx.ref<SFXManager>();
    return parts;
}
