/*
 * Waits until one locked slot has been bought. SetUp puts the pointer on that slot and Watch polls
 * its unlocked flag, while CanStillBeReached asks the purchase rules whether the wallet and board
 * allow it.
 */
#include "onboarding/TwelveStep.h"

#include "board/Grid.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "onboarding/OnboardingManager.h"
#include "rules/SlotPurchase.h"

namespace {
constexpr int kTwelveStepSlot = 4;
}

void TwelveStep::SetUp() {
    selectedKeySlot = &Slot(kTwelveStepSlot);
    OnboardingManager& m = Manager();
    m.AllSlotEnableToggle(false);
    m.GetKeyButtonClickableToggle(false);
    m.GetKeyTutorialObjEnableToggle(false);
    m.TutorialObjEnableToggle(true);
    m.BoxTutorialObjEnableToggle(false);
    m.MergeTutorialObjEnableToggle(false);
    m.SetTutorialObjectPos(*selectedKeySlot);
}

bool TwelveStep::Watch() {
    return selectedKeySlot->isUnlocked;
}

bool TwelveStep::CanStillBeReached() const {
    KeySlot& slot = Slot(kTwelveStepSlot);
    // A slot already bought counts as reachable, since Watch then completes the step on its first
    // frame.
    if (slot.isUnlocked) return true;
    if (!slot.lockObject) return false;
    const rules::GameState& state = StateNow();
    const int index = Grid::I().IndexOfKeySlot(slot);
    return rules::CanBuySlot(BoardNow(), state.wallet, index, state.SlotPrice(index));
}
