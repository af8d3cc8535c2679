#include "onboarding/FourteenStep.h"

#include "onboarding/OnboardingManager.h"

void FourteenStep::Start() {
    OnboardingManager& m = OnboardingManager::I();
    m.isOnboardCompleted = true;
    m.AllSlotEnableToggle(true);
    m.SaveOnboardCompleted();
    m.TutorialPanelEnableToggle(false);
    // After the last step these are already so; a tutorial that ended early gives them back too.
    m.DisableBoxColliderToggle(true);
    m.GetKeyButtonClickableToggle(true);
}
