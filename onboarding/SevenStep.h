#pragma once

#include "onboarding/EightStep.h"
#include "onboarding/TransferStep.h"

// Step 7: move the top run of tutorial slot 1 onto slot 2, which then holds exactly 6 keys.
class SevenStep : public TransferStep {
  public:
    static constexpr int stepIndex = 7;
    SevenStep() : TransferStep(stepIndex, "Seven", 1, 2, 6) {}

  protected:
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<EightStep>(); }
};
