#pragma once

#include <memory>
#include <string>

#include "onboarding/BaseState.h"
#include "platform/Ref.h"
#include "rules/Board.h"
#include "rules/GameState.h"

class KeySlot;
class OnboardingManager;

// The shape every numbered step (1 to 13) shares. At start: its log line, then its record;
// a step finished in an earlier run sets up nothing and hands over on its first frame.
// Otherwise it takes its slots, sets up the colliders, pointers and buttons it relies on, and
// every frame tests its goal; once the goal holds its record is written and the next step
// takes over on the following frame.
//
// A step that resumes after a relaunch meets the board as it was last saved. When that board
// no longer lets the step finish, the tutorial ends there (the last step runs at once) rather
// than leave the player with nothing to tap.
class TutorialStep : public BaseState {
  public:
    void Start() final;
    std::unique_ptr<IState> Update() final;

    int StepIndex() const { return stepIndex_; }

  protected:
    TutorialStep(int stepIndex, const char* logMessage)
        : stepIndex_(stepIndex), logMessage_(logMessage) {}

    // The slots and set-up of the step, when it still has to be done.
    virtual void SetUp() = 0;
    // One frame of watching the board; true when the goal holds now.
    virtual bool Watch() = 0;
    // The goal can still be reached from the board as it is (taps the step allows only).
    virtual bool CanStillBeReached() const = 0;
    virtual std::unique_ptr<IState> NextStep() const = 0;

    // The tutorial slot at `index` of the manager's keySlots.
    KeySlot& Slot(int index) const;
    // The board as decided (the state's), nothing lifted, for asking the rules what a step's
    // taps can still do.
    static rules::Board BoardNow();
    // The whole state: the wallet, the standing box, the slots' prices.
    static const rules::GameState& StateNow();
    OnboardingManager& Manager() const;

    platform::Ref<OnboardingManager> _onboardingManager;

  private:
    int stepIndex_;
    const char* logMessage_;
    bool cannotFinish_ = false;
};
