#include "onboarding/OnboardingStateMachine.h"

#include "onboarding/FirstStep.h"

void OnboardingStateMachine::Start() {
    state = std::make_unique<FirstStep>();
    state->Start();
}
