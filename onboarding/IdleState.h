#pragma once

#include "onboarding/BaseState.h"

// A state that does nothing and never hands over: a machine left in it stays there.
class IdleState : public BaseState {
  public:
    void Start() override {}
    std::unique_ptr<IState> Update() override { return nullptr; }
};
