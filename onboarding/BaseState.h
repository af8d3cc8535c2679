#pragma once

#include <memory>
#include <string>

#include "onboarding/IState.h"

// Base of every tutorial step: whether its goal has been reached, in this run or an earlier
// one, and the save record that remembers it across launches.
class BaseState : public Kestrune::StateMachine::IState {
  public:
    static constexpr const char* kStepRecordPrefix = "Completed_Step_";
    static std::string StepRecordKey(int stepIndex) {
        return kStepRecordPrefix + std::to_string(stepIndex);
    }

    void Start() override {}
    void Exit() override {}
    std::unique_ptr<IState> Update() override { return nullptr; }
    bool IsStepCompleted() const { return isStepCompleted; }

  protected:
    // Saves the record of a finished step.
    virtual void SaveStepCompletedLoad(int stepIndex);
    // Marks the step completed when its record exists; a missing record changes nothing.
    virtual void CheckStepCompletedLoad(int stepIndex);

    bool isStepCompleted = false;
};
