/*
 * Guides a two-tap move by polling the slots each frame and shifting both the pointer and the
 * permitted tap between source and target. Keys lifted from the source move the guidance to the
 * target, and a dropped run moves it back. A separate prediction from the key lists tells whether
 * the saved board still allows the goal.
 */
#include "onboarding/TransferStep.h"

#include "board/KeySlot.h"
#include "onboarding/OnboardingManager.h"

void TransferStep::SetUp() {
    selectedKeySlot = &Slot(source_);
    nextKeySlot = &Slot(target_);
    OnboardingManager& m = Manager();
    m.DisableAllSlotsExceptSelected(*selectedKeySlot);
    m.DisableBoxColliderToggle(false);
    m.GetKeyButtonClickableToggle(false);
    m.MergeTutorialObjEnableToggle(false);
    m.GetKeyTutorialObjEnableToggle(false);
    m.BoxTutorialObjEnableToggle(false);
    m.TutorialObjEnableToggle(true);
    m.SetTutorialObjectPos(*selectedKeySlot);
}

void TransferStep::PointAtSource() {
    Manager().DisableAllSlotsExceptSelected(*selectedKeySlot);
    Manager().SetTutorialObjectPos(*selectedKeySlot);
    pointingAtTarget_ = false;
}

void TransferStep::PointAtTarget() {
    Manager().DisableAllSlotsExceptSelected(*nextKeySlot);
    Manager().SetTutorialObjectPos(*nextKeySlot);
    pointingAtTarget_ = true;
}

bool TransferStep::Watch() {
    const bool full = static_cast<int>(nextKeySlot->keys.size()) == targetCount_;
    // This is tested before the goal, because a target that is already full must still wait until
    // the source has nothing lifted.
    if (!selectedKeySlot->selectedKeys.empty()) {
        if (!full) PointAtTarget();
        return false;
    }
    if (full) return true;
    // Empty-handed, short of the goal, and nothing on its way: the run was dropped.
    if (pointingAtTarget_ && selectedKeySlot->isAvailable && nextKeySlot->isAvailable)
        PointAtSource();
    return false;
}

// Predicts one move of the source's top run. With a goal of 6, a target of two keys matching a run
// of four gives 2 + 4 = 6 if there is room; a run of five would give 7 and fail.
bool TransferStep::TargetReachable(bool whileLifted) const {
    const KeySlot& from = Slot(source_);
    const KeySlot& to = Slot(target_);
    const std::vector<int> fromKeys = from.KeyIndexList();
    const std::vector<int> toKeys = to.KeyIndexList();
    const int have = static_cast<int>(toKeys.size());
    if (!whileLifted && have == targetCount_) return true;
    if (fromKeys.empty() || have >= targetCount_ || !from.isUnlocked || !to.isUnlocked)
        return false;
    // An empty target accepts any key; otherwise the two top keys must match.
    if (!toKeys.empty() && toKeys.back() != fromKeys.back()) return false;
    int run = 0;
    for (auto it = fromKeys.rbegin(); it != fromKeys.rend() && *it == fromKeys.back(); ++it) ++run;
    const int moved = std::min(run, KeySlot::kCompletedKeyCount - have);
    if (whileLifted)
        return have + moved > targetCount_ || (have + moved == targetCount_ && run > moved);
    // What the free blanks cannot take drops back into the source, which ends the move too.
    return have + moved == targetCount_;
}

bool TransferStep::CanStillBeReached() const {
    return TargetReachable(false);
}
