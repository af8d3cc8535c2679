#pragma once

#include "onboarding/ThirdStep.h"
#include "onboarding/TransferStep.h"

// Step 2: move the top run of tutorial slot 2 onto slot 1, which then holds exactly 10 keys.
class SecondStep : public TransferStep {
  public:
    static constexpr int stepIndex = 2;
    SecondStep() : TransferStep(stepIndex, "Second", 2, 1, 10) {}

  protected:
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<ThirdStep>(); }
};
