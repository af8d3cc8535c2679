/*
 * Prompts one move in two phases, pointing at the source until a run is lifted and then at the
 * target. SetUp caches both slots, which Watch and the two pointing methods dereference, so it has
 * to run before them. Watch polls the live slots, while TargetReachable asks the move rules
 * whether a single move can give the exact count.
 */
#include "onboarding/TransferStep.h"

#include "board/Grid.h"
#include "board/KeySlot.h"
#include "onboarding/OnboardingManager.h"
#include "rules/Moves.h"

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
    // Keys still lifted hold back completion even at the right count, so leftovers must drop back
    // first.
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

bool TransferStep::TargetReachable(bool whileLifted) const {
    const rules::Board board = BoardNow();
    // Looked up by number, not through the cached pointers, because TutorialStep::Start can ask
    // this before SetUp has filled them.
    const int from = Grid::I().IndexOfKeySlot(Slot(source_));
    const int to = Grid::I().IndexOfKeySlot(Slot(target_));
    if (!board.Has(from) || !board.Has(to)) return false;
    const int have = static_cast<int>(board.At(to).kinds.size());
    if (!whileLifted && have == targetCount_) return true;
    if (have >= targetCount_) return false;
    // The move rule says how many of the source's top run go over.
    const rules::MoveVerdict verdict = rules::CheckMove(board, from, to);
    if (verdict.kind != rules::MoveVerdict::Kind::Accepted) return false;
    const int run = board.TopRun(from);
    const int moved = verdict.count;
    // With 7 keys held, a goal of 10 and 3 moving, a run of 5 leaves 2 lifted and passes; a run of
    // 3 does not.
    if (whileLifted)
        return have + moved > targetCount_ || (have + moved == targetCount_ && run > moved);
    // What the free blanks cannot take drops back into the source, which ends the move too.
    return have + moved == targetCount_;
}

bool TransferStep::CanStillBeReached() const {
    return TargetReachable(false);
}
