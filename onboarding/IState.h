#pragma once

#include <memory>

namespace Kestrune::StateMachine {

// One state of a state machine: started when it becomes current, exited when it stops being
// current, and given one frame of work at a time.
class IState {
  public:
    virtual ~IState() = default;
    virtual void Start() = 0;
    virtual void Exit() = 0;
    // One frame of work: the state to switch to, or none to stay in this one.
    virtual std::unique_ptr<IState> Update() = 0;
};

}  // namespace Kestrune::StateMachine
