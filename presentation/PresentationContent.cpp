/*
 * Loads the feel settings in one pass: haptics, then sounds checked against them, then effects. A
 * failure leaves by exception, so the caller never receives a half-filled result.
 */
#include "presentation/PresentationContent.h"

#include "foundation/ContentFile.h"
#include "presentation/EffectsCatalogue.h"

PresentationContent PresentationContent::Load(glm::quat popupFacing) {
    PresentationContent c;
    // Haptics come before sounds because the loop below looks each sound's haptic up in them.
    c.haptics = KestruneHapticManager::HapticSettings::Load();
    c.sounds = AudioClipList::Load();
    // A sound's haptic must be one the haptics name: a typo would feel like a broken phone.
    for (const SoundAction& a : c.sounds.actions)
        if (!a.haptic.empty() && !c.haptics.Find(a.haptic))
            throw Kestrune::Core::ContentError("sounds.json: the haptic \"" + a.haptic +
                                               "\" of \"" + a.action + "\" is not in haptics.json");
    // One loaded file serves both the catalogue and the combo place.
    const Kestrune::Core::ContentFile effects = Kestrune::Core::ContentFile::load("effects");
    c.effects = EffectsCatalogue::Read(effects.root(), popupFacing);
    c.comboFeedbackPlace = effects.root()["comboFeedbackPlace"].asVec3(
        -Kestrune::Core::kSceneExtent, Kestrune::Core::kSceneExtent);
    return c;
}
