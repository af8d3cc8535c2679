#pragma once

#include "onboarding/StateMachine.h"

// The tutorial's machine: its states are the steps, and it begins at the first one.
class OnboardingStateMachine : public Kestrune::StateMachine::StateMachine {
  public:
    void Start() override;
};
