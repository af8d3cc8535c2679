#pragma once

#include "onboarding/FiveStep.h"
#include "onboarding/TransferStep.h"

// Step 4: move the top run of tutorial slot 0 onto slot 1, which then holds exactly 8 keys.
class FourthStep : public TransferStep {
  public:
    static constexpr int stepIndex = 4;
    FourthStep() : TransferStep(stepIndex, "FOURTH STEP", 0, 1, 8) {}

  protected:
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<FiveStep>(); }
};
