#pragma once

#include "onboarding/MergeStep.h"
#include "onboarding/SevenStep.h"

// Step 6: press the merge button; tutorial slot 1 ends with the two keys of the merge.
class SixStep : public MergeStep {
  public:
    static constexpr int stepIndex = 6;
    SixStep() : MergeStep(stepIndex, "Six", 1) {}

  protected:
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<SevenStep>(); }
};
