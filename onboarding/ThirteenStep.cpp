/*
 * Directs the player to the get-key button, with slot taps off, until the grid holds a key.
 */
#include "onboarding/ThirteenStep.h"

#include "board/Grid.h"
#include "onboarding/OnboardingManager.h"

void ThirteenStep::SetUp() {
    OnboardingManager& m = Manager();
    m.AllSlotEnableToggle(false);
    m.GetKeyTutorialObjEnableToggle(true);
    m.GetKeyButtonClickableToggle(true);
    m.TutorialObjEnableToggle(false);
    m.BoxTutorialObjEnableToggle(false);
    m.MergeTutorialObjEnableToggle(false);
}

bool ThirteenStep::Watch() {
    // At least one, so the number dealt does not matter.
    return Grid::I().GetAllKeyCount() >= 1;
}
