#include "onboarding/ElevenStep.h"

#include "board/Grid.h"
#include "board/KeySlot.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "onboarding/OnboardingManager.h"
#include "rules/BoxSequence.h"

namespace {
constexpr int kElevenStepSlot = 2;
}

ElevenStep::~ElevenStep() {
    // The delayed call captures this, so it must not outlive the step.
    callBackTween.kill();
}

void ElevenStep::SetUp() {
    spawnedBox = BoxGenerator::I().spawnedBox;
    selectedKeySlot = &Slot(kElevenStepSlot);
    OnboardingManager& m = Manager();
    m.DisableAllSlotsExceptSelected(*selectedKeySlot);
    m.DisableBoxColliderToggle(true);
    m.GetKeyButtonClickableToggle(false);
    m.GetKeyTutorialObjEnableToggle(false);
    m.BoxTutorialObjEnableToggle(false);
    m.TutorialObjEnableToggle(true);
    m.MergeTutorialObjEnableToggle(false);
    m.SetTutorialObjectPos(*selectedKeySlot);
}

int ElevenStep::LockCount() const {
    const Box* box = spawnedBox.get();
    return box ? static_cast<int>(box->boxLockList.size()) : 0;
}

bool ElevenStep::Watch() {
    OnboardingManager& m = Manager();
    const int lifted = static_cast<int>(selectedKeySlot->selectedKeys.size());
    if (lifted == kLiftedKeys) {
        m.TutorialObjEnableToggle(false);
        m.BoxTutorialObjEnableToggle(true);
        return false;
    }
    if (lifted == 0 && selectedKeySlot->isAvailable) {
        // The keys went into the box, or the run was dropped before it reached the box (back to
        // the slot). Fed, the box pointer stays on the box while the step waits out its check,
        // so the player is never left without a pointer; the next step moves it on.
        const bool fed = LockCount() <= kArmAtLocks;
        m.BoxTutorialObjEnableToggle(fed);
        m.TutorialObjEnableToggle(!fed);
        if (!fed) m.SetTutorialObjectPos(*selectedKeySlot);
    }
    if (LockCount() > kArmAtLocks || canGo) return false;
    canGo = true;
    callBackTween = platform::tweens().delayedCall(
        kCheckDelay, [this] { SetDelay(); }, true);
    callBackTween.setTarget(m.object());
    return false;
}

void ElevenStep::SetDelay() {
    callBackTween = {};
    if (selectedKeySlot->selectedKeys.empty() && LockCount() <= kPassAtLocks) {
        isStepCompleted = true;
        SaveStepCompletedLoad(stepIndex);
        Manager().SaveBoardWhenAtRest();
        return;
    }
    canGo = false;  // armed again on the next frame that allows it
}

bool ElevenStep::CanStillBeReached() const {
    // Asked before the set-up, of the box standing there now.
    const Box* box = BoxGenerator::I().spawnedBox.get();
    const int locks = box ? static_cast<int>(box->boxLockList.size()) : 0;
    if (locks <= kArmAtLocks) return true;
    // The feed rule says how many locks the slot's top run fills.
    const int fed = rules::FeedCount(BoardNow(), Grid::I().IndexOfKeySlot(Slot(kElevenStepSlot)),
                                     StateNow().boxes.box);
    return locks - fed <= kArmAtLocks;
}
