#pragma once

#include "onboarding/MergeStep.h"
#include "onboarding/TenStep.h"

// Step 9: press the merge button; tutorial slot 2 ends with the two keys of the merge.
class NineStep : public MergeStep {
  public:
    static constexpr int stepIndex = 9;
    NineStep() : MergeStep(stepIndex, "NineStep", 2) {}

  protected:
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<TenStep>(); }
};
