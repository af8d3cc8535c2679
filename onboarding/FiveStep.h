#pragma once

#include "onboarding/SixStep.h"
#include "onboarding/TransferStep.h"

// Step 5: move the top run of tutorial slot 2 onto slot 1, which then holds exactly 10 keys.
class FiveStep : public TransferStep {
  public:
    static constexpr int stepIndex = 5;
    FiveStep() : TransferStep(stepIndex, "FIVE STEP", 2, 1, 10) {}

  protected:
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<SixStep>(); }
};
