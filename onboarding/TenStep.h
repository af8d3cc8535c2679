#pragma once

#include "onboarding/ElevenStep.h"
#include "onboarding/MergeStep.h"

// Step 10: press the merge button; tutorial slot 2 ends with the two keys of the merge.
class TenStep : public MergeStep {
  public:
    static constexpr int stepIndex = 10;
    TenStep() : MergeStep(stepIndex, "TenStep", 2) {}

  protected:
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<ElevenStep>(); }
};
