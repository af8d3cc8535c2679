// The autoplay's one loop: a press and its release a frame apart, the policy looking only
// with the finger up, and a finished policy ending the play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/InputState.h"
#include "frontend/headless/AutoplayDriver.h"
#include "frontend/headless/PlayerInput.h"
#include "platform/Autoplay.h"

namespace {

// Presses on the looks whose number is listed (counting from 0) and finishes after `looks`.
class Scripted : public platform::AutoplayPolicy {
  public:
    Scripted(std::vector<int> pressOn, int looks, std::vector<std::string>& log)
        : pressOn_(std::move(pressOn)), looks_(looks), log_(log) {}
    void beforeFrame(platform::AutoplayInput& input) override {
        log_.push_back("look");
        for (int n : pressOn_)
            if (n == seen_) input.tapScreen({1.0f, 1.0f});
        ++seen_;
    }
    bool finished() const override { return seen_ >= looks_; }

  private:
    std::vector<int> pressOn_;
    int looks_;
    int seen_ = 0;
    std::vector<std::string>& log_;
};

struct Fixture {
    engine::InputState state;
    PlayerInput input{state};
    std::vector<std::string> log;
    // What each frame saw: "down" while the finger is on the screen, "up" otherwise.
    void frame() { log.push_back(input.held() ? "down" : "up"); }
};

TEST(AutoplayDriver, APressIsReleasedBeforeTheNextFrameAndThePolicyWaitsForIt) {
    using Log = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<int> pressOn;
        int looks;
        Log log;
    } cases[] = {
        {"no press: one frame a look", {}, 2, {"look", "up", "look", "up"}},
        {"a press: its frame, then the release's", {0}, 2, {"look", "down", "up", "look", "up"}},
        {"presses in a row", {0, 1}, 2, {"look", "down", "up", "look", "down", "up"}},
        {"finished at once", {}, 0, {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        Scripted policy(c.pressOn, c.looks, f.log);
        AutoplayDriver driver(policy, f.input);
        driver.play(10, [&] { f.frame(); });
        EXPECT_EQ(f.log, c.log) << c.what;
        EXPECT_FALSE(f.input.held()) << c.what;
    }
}

TEST(AutoplayDriver, FrameByFrameLoopsPlayTheSameTaps) {
    // The window steps its own frames; the same policy must see the same frames.
    Fixture byTap, byFrame;
    Scripted first({0, 2}, 3, byTap.log), second({0, 2}, 3, byFrame.log);
    AutoplayDriver tapping(first, byTap.input), stepping(second, byFrame.input);
    tapping.play(10, [&] { byTap.frame(); });
    while (stepping.beforeFrame()) byFrame.frame();
    EXPECT_EQ(byFrame.log, byTap.log);
}

TEST(AutoplayDriver, AReleaseIsNeverLeftOutWhenTheRunMayNotStepAgain) {
    Fixture f;
    Scripted policy({0}, 5, f.log);
    AutoplayDriver driver(policy, f.input);
    EXPECT_TRUE(driver.tap([&] { f.frame(); }, [] { return false; }));
    EXPECT_EQ(f.log, (std::vector<std::string>{"look", "down"}));
    EXPECT_FALSE(f.input.held()) << "a finger left on the screen would press on after the run";
}

}  // namespace
