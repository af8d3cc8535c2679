#include "presentation/PresentationContent.h"

#include "foundation/ContentFile.h"
#include "presentation/EffectsCatalogue.h"

PresentationContent PresentationContent::Load(glm::quat popupFacing) {
    PresentationContent c;
    c.haptics = KestruneHapticManager::HapticSettings::Load();
    c.sounds = AudioClipList::Load();
    c.effects = EffectsCatalogue::Load(popupFacing);
    const Kestrune::Core::ContentFile effects = Kestrune::Core::ContentFile::load("effects");
    c.comboFeedbackPlace = effects.root()["comboFeedbackPlace"].asVec3();
    return c;
}
