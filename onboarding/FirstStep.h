#pragma once

#include "onboarding/SecondStep.h"
#include "onboarding/TransferStep.h"

// Step 1: lift the top run of tutorial slot 0 and move it onto slot 1. Unlike the later moves
// the goal is met while keys are still lifted: the moment slot 1 holds six keys. The box is
// kept out of reach until step 11. The move is saved as it is decided, so an app closed while
// its keys fly comes back with slot 1 past six and nothing lifted: the step is done then too.
class FirstStep : public TransferStep {
  public:
    static constexpr int stepIndex = 1;
    static constexpr float kBoxLockOutDelay = 0.1f;
    FirstStep() : TransferStep(stepIndex, "First", 0, 1, 6) {}

  protected:
    bool MoveMade() const;
    void SetUp() override;
    bool Watch() override;
    bool CanStillBeReached() const override { return TargetReachable(true) || MoveMade(); }
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<SecondStep>(); }
};
