#pragma once

#include "onboarding/FourthStep.h"
#include "onboarding/MergeStep.h"

// Step 3: press the merge button; tutorial slot 1 ends with the two keys of the merge.
class ThirdStep : public MergeStep {
  public:
    static constexpr int stepIndex = 3;
    ThirdStep() : MergeStep(stepIndex, "Third", 1) {}

  protected:
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<FourthStep>(); }
};
