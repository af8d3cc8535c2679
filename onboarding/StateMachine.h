#pragma once

#include <memory>

#include "onboarding/IState.h"

namespace Kestrune::StateMachine {

// Runs one state at a time. A concrete machine sets its first state in Start; every Update
// advances the current state by a frame and switches when it asks to.
class StateMachine {
  public:
    virtual ~StateMachine() = default;

    // The current state; none after construction. The machine owns it.
    std::unique_ptr<IState> state;

    virtual void Start() = 0;
    // One frame of the current state. A state that hands over another (even a new one of its
    // own kind) is exited, and the one it handed over is started.
    virtual void Update();
    // Stores `s` as current without exiting or starting anything.
    void SetState(std::unique_ptr<IState> s) { state = std::move(s); }
};

}  // namespace Kestrune::StateMachine
