#pragma once

#include "onboarding/ThirteenStep.h"
#include "onboarding/TutorialStep.h"

// Step 12: buy the lock of tutorial slot 4, the board's first locked slot. No slot takes a
// tap (the lock has a collider of its own) and the pointer stands on the slot.
class TwelveStep : public TutorialStep {
  public:
    static constexpr int stepIndex = 12;
    TwelveStep() : TutorialStep(stepIndex, "TwelveStep") {}

  protected:
    void SetUp() override;
    bool Watch() override;
    bool CanStillBeReached() const override;
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<ThirteenStep>(); }

  private:
    KeySlot* selectedKeySlot = nullptr;
};
