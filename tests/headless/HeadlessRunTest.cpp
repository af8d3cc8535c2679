/*
 * Plays whole headless runs inside the test process and checks what they leave behind: exit code,
 * frame count, printed text and what the game heard. A component on the camera writes presses and
 * the quit into a list it shares with the fixture. A test first registers its policy or adds its
 * components, then hands LaunchOptions to the run, which steps the host until a bound, a policy, a
 * script, a signal or the game itself ends it. The checks afterwards read the shared list, the
 * global clock and the two string streams.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/CommandLine.h"
#include "frontend/headless/HeadlessRun.h"
#include "platform/Application.h"
#include "platform/Autoplay.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "support/TestHost.h"

namespace {

using Events = std::vector<std::string>;

// The list is held by shared pointer, so the fixture can still read it once the run has closed the
// game.
class Recorder : public platform::Cloneable<Recorder> {
  public:
    explicit Recorder(std::shared_ptr<Events> events) : events_(std::move(events)) {}
    void update() override {
        // A tap lasts two frames but is noted once, in the frame where the finger goes down.
        if (!platform::input().pointerDown()) return;
        auto hit = platform::physics().raycast(
            platform::Camera::main()->screenPointToRay(platform::input().pointerPosition()));
        events_->push_back(hit ? hit->object()->name() : "nothing");
    }
    void onApplicationQuit() override { events_->push_back("quit"); }

  private:
    std::shared_ptr<Events> events_;
};

// Taps the target three times, a frame apart, then says it is done.
class TapThrice : public platform::AutoplayPolicy {
  public:
    // A tap counts only when tapObject returns true. While the target is missing or refused, taps_
    // stays put and the policy keeps asking, so the run's own bound has to end it.
    void beforeFrame(platform::AutoplayInput& input) override {
        if (auto* target = platform::scenes().findObject("Target"))
            taps_ += input.tapObject(*target) ? 1 : 0;
    }
    bool finished() const override { return taps_ >= 3; }

  private:
    int taps_ = 0;
};

class HeadlessRunTest : public testing::Test {
  protected:
    // Declared before app, whose initializer copies this pointer: members are built in declaration
    // order.
    std::shared_ptr<Events> events = std::make_shared<Events>();
    kktest::TestHost app{[events = events] {
        auto camera = platform::scenes().createObject("Main Camera");
        camera->setTag(platform::Camera::kMainCameraTag);
        camera->setPosition({0.0f, 0.0f, -10.0f});
        camera->addComponent<platform::Camera>();
        camera->addComponent<Recorder>(events);
        platform::scenes().createObject("Target")->addComponent<platform::BoxCollider>();
    }};
    std::ostringstream out, err;

    int run(LaunchOptions options) {
        // Takes the step the host was built with, so options and host agree on the length of a
        // frame.
        options.fixedStep = app.host().options().fixedStep;
        return HeadlessRun::run(options, app.host(), std::nullopt, out, err);
    }
};

TEST_F(HeadlessRunTest, BoundedRunStopsAtTheBoundThenClosesTheApp) {
    LaunchOptions o;
    // Half a second comes to the 30 frames expected below, at a step of 1/60 s.
    o.seconds = 0.5;
    o.dumpAtEnd = app.saveDir() / "end.json";
    EXPECT_EQ(run(o), kExitOk) << err.str();
    EXPECT_EQ(platform::time().frameCount(), 30);
    EXPECT_EQ(*events, Events{"quit"}) << "the end of a run is the app closing, so the game saves";
    EXPECT_EQ(nlohmann::json::parse(kktest::readFile(o.dumpAtEnd))["frame"], 30);
}

TEST_F(HeadlessRunTest, AutoplayWithoutAPolicySaysSoAndFails) {
    LaunchOptions o;
    o.autoplay = true;
    o.frames = 10;
    EXPECT_EQ(run(o), kExitRunFailed);
    EXPECT_NE(err.str().find("no autoplay policy is registered"), std::string::npos) << err.str();
    EXPECT_EQ(platform::time().frameCount(), 0);
}

TEST_F(HeadlessRunTest, AutoplayPolicyTapsThroughTheRealRayCastUntilItIsDone) {
    platform::autoplay().registerPolicy("tap thrice", [] { return std::make_unique<TapThrice>(); });
    LaunchOptions o;
    o.autoplay = true;
    // Far above the six frames needed, so a count of 6 shows that the policy ended the run and not
    // the bound.
    o.frames = 100;
    EXPECT_EQ(run(o), kExitOk) << err.str();
    EXPECT_EQ(*events, (Events{"Target", "Target", "Target", "quit"}));
    EXPECT_EQ(platform::time().frameCount(), 6) << "each tap is a press frame and a release frame";
}

// Stops the game the way wrong designer data does, at its first frame.
class StopsOnAnError : public platform::Cloneable<StopsOnAnError> {
  public:
    void update() override { platform::application().quit(3); }
};

// Says what it played, as the game's policy does at the end of a run.
class Summarising : public TapThrice {
  public:
    std::string summary() const override { return "Autoplay (test): played\n"; }
};

// The summary of a played game is printed; a game that stopped on an error was not played.
class HeadlessRunSummaryTest : public HeadlessRunTest, public testing::WithParamInterface<bool> {};

TEST_P(HeadlessRunSummaryTest, AutoplaySummarisesOnlyAGameThatWasPlayed) {
    const bool stops = GetParam();
    platform::autoplay().registerPolicy("summarising",
                                        [] { return std::make_unique<Summarising>(); });
    // In place before the run starts, so its update quits the game in the first frame, before
    // three taps can be made.
    if (stops) platform::scenes().createObject("Stopper")->addComponent<StopsOnAnError>();
    LaunchOptions o;
    o.autoplay = true;
    o.frames = 100;
    run(o);
    EXPECT_EQ(out.str().find("Autoplay (test)") != std::string::npos, !stops) << out.str();
}

INSTANTIATE_TEST_SUITE_P(StoppedOnAnError, HeadlessRunSummaryTest, testing::Bool());

// Sends the process a signal (an interrupt, as Ctrl-C does, by default) once the game has run a
// few frames.
class Interrupter : public platform::Cloneable<Interrupter> {
  public:
    explicit Interrupter(int signal = SIGINT) : signal_(signal) {}
    void update() override {
        // Testing for equality sends the signal once. std::raise returns only after a handler has
        // run, so frame 10 is still finished and the count reads 10.
        if (++frames_ == 10) std::raise(signal_);
    }

  private:
    int signal_;
    int frames_ = 0;
};

TEST_F(HeadlessRunTest, InterruptEndsAnUnboundedRunTheWayClosingTheAppDoes) {
    platform::scenes().createObject("Interrupter")->addComponent<Interrupter>();
    EXPECT_EQ(run(LaunchOptions{}), kExitOk) << err.str();
    EXPECT_EQ(platform::time().frameCount(), 10);
    EXPECT_EQ(*events, Events{"quit"});
    EXPECT_NE(err.str().find("Interrupted; closing the game."), std::string::npos) << err.str();
}

// A script a signal stopped did not check what it was to check: the run failed (exit 1), for
// Ctrl-C, a kill and a closed terminal alike.
class HeadlessRunSignalTest : public HeadlessRunTest, public testing::WithParamInterface<int> {};

TEST_P(HeadlessRunSignalTest, InterruptStopsAScriptAtTheLineItWasOn) {
    platform::scenes().createObject("Interrupter")->addComponent<Interrupter>(GetParam());
    std::optional<ParsedScript> script = ScriptParser::parse("frames 5\nwait 1000\n", "s.kks");
    EXPECT_EQ(HeadlessRun::run(LaunchOptions{}, app.host(), script, out, err), kExitRunFailed);
    EXPECT_NE(err.str().find("s.kks:2: interrupted"), std::string::npos) << err.str();
    EXPECT_EQ(platform::time().frameCount(), 10);
    EXPECT_EQ(*events, Events{"quit"}) << "the game still saves as it closes";
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessRunSignalTest, testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST_F(HeadlessRunTest, ScriptFailureGivesTheRunFailedCode) {
    LaunchOptions o;
    std::optional<ParsedScript> script =
        ScriptParser::parse("frames 2\nexpect frame == 5\n", "s.kks");
    EXPECT_EQ(HeadlessRun::run(o, app.host(), script, out, err), kExitRunFailed);
    EXPECT_NE(err.str().find("s.kks:2: expectation failed"), std::string::npos) << err.str();
}

}  // namespace
