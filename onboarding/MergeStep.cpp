/*
 * Narrows the player's choices to the merge button, then waits for the watched slot's key count to
 * become two. SetUp shuts the slots, the box and the get-key button; Watch compares the count.
 */
#include "onboarding/MergeStep.h"

#include <algorithm>

#include "board/Grid.h"
#include "board/KeySlot.h"
#include "onboarding/OnboardingManager.h"

namespace {
constexpr std::size_t kKeysAfterMerge = 2;
}

void MergeStep::SetUp() {
    selectedKeySlot = &Slot(watched_);
    OnboardingManager& m = Manager();
    m.AllSlotEnableToggle(false);
    m.DisableBoxColliderToggle(false);
    m.GetKeyButtonClickableToggle(false);
    m.TutorialObjEnableToggle(false);
    m.GetKeyTutorialObjEnableToggle(false);
    m.BoxTutorialObjEnableToggle(false);
    m.MergeTutorialObjEnableToggle(true);
}

bool MergeStep::Watch() {
    return selectedKeySlot->keys.size() == kKeysAfterMerge;
}

// Looks the slot up again instead of using selectedKeySlot, which is null until SetUp runs.
bool MergeStep::CanStillBeReached() const {
    const KeySlot& slot = Slot(watched_);
    if (slot.keys.size() == kKeysAfterMerge) return true;
    // Only a completed slot becomes two keys, by the merge button.
    const Grid& grid = Grid::I();
    return std::any_of(grid.completedKeySlotList.begin(), grid.completedKeySlotList.end(),
                       [&slot](const auto& s) { return s.get() == &slot; });
}
