// The generic state machine under the tutorial: when it starts, exits and switches states.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "onboarding/IdleState.h"
#include "onboarding/StateMachine.h"

namespace {

using Kestrune::StateMachine::IState;

// A state that writes down what happens to it and hands over after `framesToStay` frames.
class Recorder : public IState {
  public:
    Recorder(std::string name, std::vector<std::string>& journal, int framesToStay, int handOvers)
        : name_(std::move(name)), journal_(journal), stay_(framesToStay), handOvers_(handOvers) {}
    void Start() override { journal_.push_back(name_ + " start"); }
    void Exit() override { journal_.push_back(name_ + " exit"); }
    std::unique_ptr<IState> Update() override {
        journal_.push_back(name_ + " update");
        if (stay_-- > 0) return nullptr;
        if (handOvers_ <= 0) return std::make_unique<IdleState>();
        return std::make_unique<Recorder>(name_ + "'", journal_, 0, handOvers_ - 1);
    }

  private:
    std::string name_;
    std::vector<std::string>& journal_;
    int stay_;
    int handOvers_;
};

class RecorderMachine : public Kestrune::StateMachine::StateMachine {
  public:
    explicit RecorderMachine(std::vector<std::string>& journal) : journal_(journal) {}
    void Start() override {
        state = std::make_unique<Recorder>("a", journal_, 1, 1);
        state->Start();
    }

  private:
    std::vector<std::string>& journal_;
};

TEST(StateMachine, SwitchesOnTheFrameAStateHandsOverAndStaysInIdle) {
    std::vector<std::string> journal;
    RecorderMachine machine(journal);
    machine.Update();  // no state yet: nothing happens
    EXPECT_TRUE(journal.empty());
    machine.Start();
    for (int i = 0; i < 6; ++i) machine.Update();
    const std::vector<std::string> expected = {"a start",  "a update",  "a update", "a exit",
                                               "a' start", "a' update", "a' exit"};
    EXPECT_EQ(journal, expected);
    EXPECT_NE(dynamic_cast<IdleState*>(machine.state.get()), nullptr);
    // SetState neither exits nor starts anything.
    machine.SetState(std::make_unique<Recorder>("b", journal, 5, 0));
    EXPECT_EQ(journal, expected);
}

}  // namespace
