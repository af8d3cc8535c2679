#pragma once

#include "onboarding/NineStep.h"
#include "onboarding/TransferStep.h"

// Step 8: move the top run of tutorial slot 3 onto slot 2, which then holds exactly 10 keys.
class EightStep : public TransferStep {
  public:
    static constexpr int stepIndex = 8;
    EightStep() : TransferStep(stepIndex, "Eight", 3, 2, 10) {}

  protected:
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<NineStep>(); }
};
