#pragma once

#include "onboarding/TutorialStep.h"

// A step that has the player press the merge button: no slot takes a tap, the merge pointer
// stands on the button, and the goal is the watched slot holding exactly the two keys a
// merge leaves.
class MergeStep : public TutorialStep {
  protected:
    MergeStep(int stepIndex, const char* logMessage, int watched)
        : TutorialStep(stepIndex, logMessage), watched_(watched) {}

    void SetUp() override;
    bool Watch() override;
    bool CanStillBeReached() const override;

    KeySlot* selectedKeySlot = nullptr;
    int watched_;
};
