/*
 * Gathers haptics, sounds and effects into one value; an exception in any step leaves the caller
 * without a partial result.
 */
#include "presentation/PresentationContent.h"

#include "foundation/ContentFile.h"
#include "presentation/EffectsCatalogue.h"

PresentationContent PresentationContent::Load(glm::quat popupFacing) {
    PresentationContent c;
    c.haptics = KestruneHapticManager::HapticSettings::Load();
    c.sounds = AudioClipList::Load();
    const Kestrune::Core::ContentFile effects = Kestrune::Core::ContentFile::load("effects");
    c.effects = EffectsCatalogue::Read(effects.root(), popupFacing);
    // Comes from the same loaded file as the catalogue.
    c.comboFeedbackPlace = effects.root()["comboFeedbackPlace"].asVec3();
    return c;
}
