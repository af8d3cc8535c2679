#pragma once

#include "onboarding/TutorialStep.h"

// A step that has the player move keys from one slot to another until the target holds a
// given number: only the source takes a tap and the pointer stands on it; once a run is
// lifted only the target does and the pointer moves there. The goal: nothing lifted in the
// source and the target holding exactly the number.
//
// A lifted run can be dropped without moving (the merge button drops it): with the source
// empty-handed, the target short and nothing moving, the step points at the source again.
class TransferStep : public TutorialStep {
  protected:
    TransferStep(int stepIndex, const char* logMessage, int source, int target, int targetCount)
        : TutorialStep(stepIndex, logMessage),
          source_(source),
          target_(target),
          targetCount_(targetCount) {}

    void SetUp() override;
    bool Watch() override;
    bool CanStillBeReached() const override;

    // Points at the source and lets only it take a tap.
    void PointAtSource();
    void PointAtTarget();
    // Whether the target can still reach exactly targetCount keys from the source's top run;
    // `whileLifted` when the last moved key must leave some of the run still lifted.
    bool TargetReachable(bool whileLifted) const;

    KeySlot* selectedKeySlot = nullptr;
    KeySlot* nextKeySlot = nullptr;
    int source_;
    int target_;
    int targetCount_;

  private:
    bool pointingAtTarget_ = false;
};
