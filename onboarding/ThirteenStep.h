#pragma once

#include "onboarding/FourteenStep.h"
#include "onboarding/TutorialStep.h"

// Step 13: press the get-key button on the empty board; the step ends once any key is there.
class ThirteenStep : public TutorialStep {
  public:
    static constexpr int stepIndex = 13;
    ThirteenStep() : TutorialStep(stepIndex, "ThirteenStep") {}

  protected:
    void SetUp() override;
    bool Watch() override;
    // The button deals whenever there is room, and is free below its price.
    bool CanStillBeReached() const override { return true; }
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<FourteenStep>(); }
};
