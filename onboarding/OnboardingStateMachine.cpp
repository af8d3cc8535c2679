#include "onboarding/OnboardingStateMachine.h"

#include "onboarding/BaseState.h"
#include "onboarding/FirstStep.h"

namespace {
constexpr int kMaxSteps = 32;  // more than the tutorial has: a bound, never reached
}  // namespace

void OnboardingStateMachine::Start() {
    state = std::make_unique<FirstStep>();
    state->Start();
    // A relaunch resumes at the first unfinished step in this same frame: handing the finished
    // ones over a frame each would leave the board free to tap, before the step it resumes is
    // set up and has checked the saved board.
    for (int guard = 0; guard < kMaxSteps; ++guard) {
        const auto* step = dynamic_cast<const BaseState*>(state.get());
        if (!step || !step->IsStepCompleted()) break;
        Update();
    }
}
