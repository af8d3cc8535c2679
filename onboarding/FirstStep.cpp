#include "onboarding/FirstStep.h"

#include "board/KeySlot.h"
#include "onboarding/OnboardingManager.h"
#include "platform/Tweens.h"

void FirstStep::SetUp() {
    // Through the manager's handle: the call may come after this step has handed over.
    platform::Ref<OnboardingManager> manager = _onboardingManager;
    platform::tweens()
        .delayedCall(
            kBoxLockOutDelay,
            [manager] {
                if (OnboardingManager* m = manager.get()) m->DisableBoxColliderToggle(false);
            },
            true)
        .setTarget(Manager().object());
    TransferStep::SetUp();
}

bool FirstStep::MoveMade() const {
    return static_cast<int>(Slot(target_).keys.size()) >= targetCount_;
}

bool FirstStep::Watch() {
    if (selectedKeySlot->selectedKeys.empty()) {
        if (MoveMade()) return true;
        // Nothing lifted and nothing on its way: the player is sent back to slot 0.
        if (selectedKeySlot->isAvailable && nextKeySlot->isAvailable) PointAtSource();
        return false;
    }
    if (static_cast<int>(nextKeySlot->keys.size()) == targetCount_) return true;
    PointAtTarget();
    return false;
}
