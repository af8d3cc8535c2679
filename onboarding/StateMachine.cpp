/*
 * Advances the current state and, on a handover, exits it before starting its successor.
 */
#include "onboarding/StateMachine.h"

namespace Kestrune::StateMachine {

void StateMachine::Update() {
    if (!state) return;
    std::unique_ptr<IState> next = state->Update();
    if (!next) return;
    state->Exit();
    state = std::move(next);
    state->Start();
}

}  // namespace Kestrune::StateMachine
