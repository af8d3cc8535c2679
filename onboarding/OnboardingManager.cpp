#include "onboarding/OnboardingManager.h"

#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"

void OnboardingManager::awake() {
    LoadOnboardCompleted();
}

void OnboardingManager::LoadOnboardCompleted() {
    isOnboardCompleted = platform::saveStore().loadBool(kOnboardCompletedKey, isOnboardCompleted);
}

void OnboardingManager::SaveOnboardCompleted() {
    platform::saveStore().saveBool(kOnboardCompletedKey, isOnboardCompleted);
}

void OnboardingManager::GetKeyButtonClickableToggle(bool isClickable) {
    if (getKeyButton) getKeyButton->setInteractable(isClickable);
}

std::string OnboardingManager::describe() const {
    return std::string("onboarding ") + (isOnboardCompleted ? "completed" : "running");
}
