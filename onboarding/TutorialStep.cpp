/*
 * Drives a step from its saved record to the handover, leaving the goal and the set-up to
 * subclasses. Start either leaves early, when the step is done or cannot be finished, or runs
 * SetUp; Update then reads the flags Start left before it calls Watch.
 */
#include "onboarding/TutorialStep.h"

#include <stdexcept>

#include "board/Grid.h"
#include "board/KeySlot.h"
#include "model/GameModel.h"
#include "onboarding/FourteenStep.h"
#include "onboarding/OnboardingManager.h"
#include "platform/Log.h"

void TutorialStep::Start() {
    platform::log(logMessage_);
    CheckStepCompletedLoad(stepIndex_);
    if (isStepCompleted) return;
    _onboardingManager = OnboardingManager::I().ref<OnboardingManager>();
    // The order matters: the board is only tested when TakeFirstSetUp returns true, so later steps
    // skip the test.
    if (Manager().TakeFirstSetUp() && !CanStillBeReached()) {
        platform::logWarning("The tutorial cannot go on from step " + std::to_string(stepIndex_) +
                             " on the saved board; it ends here");
        cannotFinish_ = true;
        return;
    }
    Manager().SetCurrentStep(stepIndex_);
    SetUp();
}

std::unique_ptr<Kestrune::StateMachine::IState> TutorialStep::Update() {
    if (isStepCompleted) return NextStep();
    // Must come before Watch, since SetUp was skipped and the subclass's slot pointers are still
    // null.
    if (cannotFinish_) return std::make_unique<FourteenStep>();
    if (Watch()) {
        isStepCompleted = true;
        SaveStepCompletedLoad(stepIndex_);
        Manager().SaveBoardWhenAtRest();
    }
    return nullptr;
}

KeySlot& TutorialStep::Slot(int index) const {
    const auto& slots = Manager().keySlots;
    // An empty entry is refused like an index out of range, so the reference returned is never
    // null.
    if (index < 0 || index >= static_cast<int>(slots.size()) || !slots[static_cast<size_t>(index)])
        throw std::out_of_range("the tutorial has no key slot " + std::to_string(index));
    return *slots[static_cast<size_t>(index)];
}

OnboardingManager& TutorialStep::Manager() const {
    if (OnboardingManager* m = _onboardingManager.get()) return *m;
    return OnboardingManager::I();
}

rules::Board TutorialStep::BoardNow() {
    // As decided, with nothing lifted: a step plans its move from the top runs.
    rules::Board board = StateNow().board;
    // Clears the local copy only; the game's own state keeps its lifted counts.
    for (rules::Slot& slot : board.slots) slot.lifted = 0;
    return board;
}

const rules::GameState& TutorialStep::StateNow() {
    return GameModel::I().State();
}
