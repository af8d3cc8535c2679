/*
 * Creates the scene objects that play effects, haptics, sounds and cues, and hands them the loaded
 * content. The first function returns references to the parts other code has to reach; the second
 * works on a board that already exists and adds price tags and the drop target cue to its objects.
 */
#include "presentation/PresentationSceneBuilder.h"

#include "board/BoardSceneParts.h"
#include "board/InputManager.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "presentation/CuePlayer.h"
#include "presentation/DropTargetCue.h"
#include "presentation/HapticManager.h"
#include "presentation/HapticTest.h"
#include "presentation/NewKindBanner.h"
#include "presentation/ParticleManager.h"
#include "presentation/SFXManager.h"
#include "presentation/WorldPriceTag.h"

PresentationSceneParts buildPresentation(const PresentationContent& content) {
    PresentationSceneParts parts;
    platform::Scenes& scenes = platform::scenes();

    // Created first because the particle manager below is given this object as the place for its
    // combo pop-ups.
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
    hapticObj->addComponent<HapticTest>();
    parts.hapticManager = haptics.ref<KestruneHapticManager::HapticManager>();

    // The listener is found at creation: the main camera.
    platform::Ref<platform::SceneObject> sfxObj = scenes.createObject("SFXManager");
    auto& sfx = sfxObj->addComponent<SFXManager>();
    sfx.SetAudioClipList(content.sounds);
    parts.sfxManager = sfx.ref<SFXManager>();

    parts.cuePlayer = scenes.createObject("CuePlayer")->addComponent<CuePlayer>().ref<CuePlayer>();
    // The banner component gets no entry in the returned parts, so a caller cannot reach it
    // through them.
    scenes.createObject("NewKindBanners")->addComponent<NewKindBanner>();
    return parts;
}

void buildBoardPresentation(const BoardSceneParts& board) {
    for (const platform::Ref<KeySlot>& slot : board.slots) {
        // Each step of the chain from slot to lock to price text may be empty; the first gap
        // leaves `price` null and the slot is passed over without ending the loop.
        KeySlotLock* lock = slot ? slot->lockObject.get() : nullptr;
        platform::WorldText* price = lock ? lock->priceText.get() : nullptr;
        if (!price) continue;
        // The tag sits on the price text's own object, and the coin is looked up by name as that
        // object's child. Renaming "PriceCoin" where it is built would leave `tag.coin` empty here
        // without any error.
        auto& tag = price->object().addComponent<WorldPriceTag>();
        tag.text = price->ref<platform::WorldText>();
        if (platform::SceneObject* coin = price->object().findChild("PriceCoin"))
            if (auto* mesh = coin->getComponent<platform::MeshRenderer>())
                tag.coin = mesh->ref<platform::MeshRenderer>();
    }
    // A board without an input manager simply gets no drop target cue.
    if (InputManager* input = board.inputManager.get())
        input->object().addComponent<DropTargetCue>();
}
