#pragma once

#include "onboarding/SecondStep.h"
#include "onboarding/TransferStep.h"

// Step 1: lift the top run of tutorial slot 0 and move it onto slot 1. Unlike the later moves
// the goal is met while keys are still lifted: the moment slot 1 holds six keys. The box is
// kept out of reach until step 11.
class FirstStep : public TransferStep {
  public:
    static constexpr int stepIndex = 1;
    static constexpr float kBoxLockOutDelay = 0.1f;
    FirstStep() : TransferStep(stepIndex, "First", 0, 1, 6) {}

  protected:
    void SetUp() override;
    bool Watch() override;
    bool CanStillBeReached() const override { return TargetReachable(true); }
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<SecondStep>(); }
};
