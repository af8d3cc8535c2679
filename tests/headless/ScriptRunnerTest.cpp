/*
 * Feeds short scripts to a test host and checks both the result each one returns and what the game
 * noticed. The scene puts a probe on the camera and a counting listener on a button; both write to
 * storage shared with the fixture, so a test compares the player's side with the game's side.
 * Commands run in order against one global scene, clock and input state, and that state stays
 * between two runs on the same host. Failures carry the script name and line, which is why many
 * scripts are laid out to put the command under test on a known line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/headless/ScriptRunner.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "platform/StateSections.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "support/TestHost.h"

namespace {

using Events = std::vector<std::string>;

// Does what the game's tap handling does: on a press, casts from the main camera through the
// pointer and notes what it hit.
class TapProbe : public platform::Cloneable<TapProbe> {
  public:
    // Shares the list with TapScene, which lets a test read or clear it between scripts.
    explicit TapProbe(std::shared_ptr<Events> events) : events_(std::move(events)) {}
    void update() override {
        if (platform::input().pointerDown()) {
            // The ray starts from the pointer and not from the object named in the script, so
            // whatever stands in front is what gets noted.
            auto hit = platform::physics().raycast(
                platform::Camera::main()->screenPointToRay(platform::input().pointerPosition()));
            events_->push_back("down:" + (hit ? hit->object()->name() : std::string("nothing")));
        }
        if (platform::input().pointerUp()) events_->push_back("up");
        if (platform::input().keyDown(platform::KeyCode::F5)) events_->push_back("F5");
    }
    void onApplicationPause(bool paused) override {
        events_->push_back(paused ? "paused" : "resumed");
    }
    void onApplicationQuit() override { events_->push_back("quit"); }

  private:
    std::shared_ptr<Events> events_;
};

// Makes a named object with a box collider; size sets the collider, one unit a side by default.
// The object is returned so that the caller can go on with it, as "Member" does to get its parent.
platform::SceneObject& box(const std::string& name, glm::vec3 at,
                           glm::vec3 size = glm::vec3(1.0f)) {
    auto o = platform::scenes().createObject(name);
    o->setPosition(at);
    o->addComponent<platform::BoxCollider>().setSize(size);
    return *o;
}

// A camera at z = -10 looking at the origin, three boxes, one of them behind a wider cover,
// and a screen button.
struct TapScene {
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::shared_ptr<int> clicks = std::make_shared<int>(0);

    // The function returned holds its own copies of both pointers, so it does not depend on this
    // TapScene staying where it is.
    platform::SceneBuilder builder() {
        return [events = events, clicks = clicks] {
            auto camera = platform::scenes().createObject("Main Camera");
            camera->setTag(platform::Camera::kMainCameraTag);
            camera->setPosition({0.0f, 0.0f, -10.0f});
            camera->addComponent<platform::Camera>();
            camera->addComponent<TapProbe>(events);
            box("Left", {-2.0f, 0.0f, 0.0f});
            box("Right", {2.0f, 1.0f, 0.0f});
            box("Hidden", {0.0f, -3.0f, 0.0f});
            // Spans z from -3 to -1, nearer the camera than "Hidden". A ray from the camera at (0,
            // 0, -10) to the centre of "Hidden" at (0, -3, 0) has fallen to y = -2.1 at z = -3,
            // inside the cover's y range of -4 to -2.
            box("Cover", {0.0f, -3.0f, -2.0f}, glm::vec3(2.0f));
            platform::scenes().createObject("NoCollider");
            // A parent without a collider of its own: a tap on it must not land on a child.
            auto group = platform::scenes().createObject("Group");
            box("Member", {2.0f, -2.0f, 0.0f}).setParent(group.get(), true);

            auto canvas = platform::scenes().createObject("Canvas");
            canvas->addComponent<platform::Canvas>();
            auto button = platform::scenes().createObject("Buy");
            button->setParent(canvas.get(), false);
            // The order of these three matters: an expectation below reads components.2 of "Buy"
            // and wants the Button there, counting from 0.
            button->addComponent<platform::RectTransform>();
            button->addComponent<platform::Image>();
            // The listener counts through the shared pointer, so clicks can be checked without
            // asking the button.
            button->addComponent<platform::Button>().onClick.addListener([clicks] { ++*clicks; });
        };
    }
};

class ScriptRunnerTest : public testing::Test {
  protected:
    // Must stay above app, whose initializer calls scene.builder().
    TapScene scene;
    kktest::TestHost app{scene.builder()};
};

TEST_F(ScriptRunnerTest, TapPressesWhereTheColliderProjectsAndTheRayCastDecides) {
    ScriptResult r = app.run("tap Left\ntap Hidden\n");
    ASSERT_TRUE(r.passed) << r.failure;
    // The cover stands between the camera and "Hidden", so the game's ray cast hits the cover.
    EXPECT_EQ(*scene.events, (Events{"down:Left", "up", "down:Cover", "up"}));
    EXPECT_EQ(platform::time().frameCount(), 4);  // a press frame and a release frame each
    EXPECT_FALSE(platform::input().pointerHeld());
}

TEST_F(ScriptRunnerTest, TapAtCountsPixelsFromTheTopLeft) {
    const glm::vec3 p = platform::Camera::main()->worldToScreenPoint({2.0f, 1.0f, 0.0f});
    // Screen points from the camera count y from the bottom while tap-at counts from the top, so y
    // is turned over. On a screen 960 high, a point 100 above the bottom is given as 860.
    const float fromTop = static_cast<float>(platform::screen().height()) - p.y;
    ScriptResult r =
        app.run("tap-at " + std::to_string(p.x) + " " + std::to_string(fromTop) + "\ntap-at 1 1\n");
    ASSERT_TRUE(r.passed) << r.failure;
    EXPECT_EQ(*scene.events, (Events{"down:Right", "up", "down:nothing", "up"}));
}

// One command that must fail, and a piece of text its failure message has to contain.
struct TapFailure {
    const char* script;
    const char* fragment;
};

class ScriptRunnerTapFailure : public ScriptRunnerTest,
                               public testing::WithParamInterface<TapFailure> {};

TEST_P(ScriptRunnerTapFailure, StopsWithTheLineAndTheReason) {
    ScriptResult r = app.run(std::string("frames 1\n") + GetParam().script);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.commandsRun, 1);
    EXPECT_NE(r.failure.find("test.kks:2:"), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find(GetParam().fragment), std::string::npos) << r.failure;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerTapFailure,
    testing::Values(TapFailure{"tap Nobody\n", "no active object named 'Nobody'"},
                    TapFailure{"tap NoCollider\n", "'NoCollider': it has no box collider"},
                    TapFailure{"tap Group\n",
                               "cannot tap 'Group': it has no box collider of its own (its child "
                               "'Member' has one: tap that)"},
                    TapFailure{"tap-at 100 5000\n", "outside the 540x960 screen"},
                    TapFailure{"click Nobody\n", "no active object named 'Nobody'"},
                    TapFailure{"click Left\n", "'Left' has no Button"}));

TEST_F(ScriptRunnerTest, TapOffScreenOrBehindTheCameraIsRefused) {
    // The camera stands at z = -10 and looks towards the origin, so z = -20 is behind it. At x =
    // 500 the other box is in front but far outside the view. The two need different messages.
    platform::scenes().findObject("Left")->setPosition({0.0f, 0.0f, -20.0f});
    platform::scenes().findObject("Right")->setPosition({500.0f, 0.0f, 0.0f});
    ScriptResult r = app.run("tap Left\n");
    EXPECT_NE(r.failure.find("behind the main camera"), std::string::npos) << r.failure;
    // The failure above ends only its own script; the same host takes another.
    r = app.run("tap Right\n");
    EXPECT_NE(r.failure.find("off screen"), std::string::npos) << r.failure;
}

TEST_F(ScriptRunnerTest, ClickReachesTheListenersOnlyWhileInteractable) {
    ASSERT_TRUE(app.run("click Buy\n").passed);
    EXPECT_EQ(*scene.clicks, 1);
    // Changed directly in the scene, so the second script differs from the first only in the
    // button's state. The click count must then stay at 1.
    platform::scenes().findObject("Buy")->getComponent<platform::Button>()->setInteractable(false);
    ScriptResult r = app.run("click Buy\n");
    EXPECT_TRUE(r.passed) << "a player's click on a disabled button is no failure";
    EXPECT_EQ(*scene.clicks, 1);
    EXPECT_NE(app.notes().find("test.kks:1: the button 'Buy' cannot be clicked"), std::string::npos)
        << app.notes();
}

TEST_F(ScriptRunnerTest, KeyPauseResumeAndQuitReachTheGame) {
    ScriptResult r = app.run("key F5\npause\nresume\nquit\nframes 30\n");
    EXPECT_TRUE(r.passed) << r.failure;
    EXPECT_TRUE(r.quit);
    // key, pause, resume and quit make four. The frames command after them is not counted, and its
    // 30 frames would show in the clock below.
    EXPECT_EQ(r.commandsRun, 4) << "nothing runs after quit";
    EXPECT_EQ(*scene.events, (Events{"F5", "paused", "resumed", "quit"}));
    EXPECT_EQ(platform::time().frameCount(), 2);
}

// In the background the window hears nothing of the player; a script between pause and resume
// is the same app. Each command reaches the game again once it is resumed.
TEST_F(ScriptRunnerTest, PlayerInputInTheBackgroundReachesNothing) {
    struct Case {
        const char* command;
        Events heard;  // once resumed
        int clicks;    // once resumed
    };
    const Case cases[] = {{"tap Left", {"down:Left", "up"}, 0},
                          {"tap-at 1 1", {"down:nothing", "up"}, 0},
                          {"key F5", {"F5"}, 0},
                          {"click Buy", {}, 1}};
    // The host's notes pile up over the cases. Remembering their length lets each case look only
    // at what it added, or an earlier case's note would satisfy a later check.
    std::size_t notesBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        scene.events->clear();
        *scene.clicks = 0;
        const std::string command = std::string(c.command) + "\n";
        ScriptResult r = app.run("pause\n" + command + "resume\n" + command);
        ASSERT_TRUE(r.passed) << r.failure;
        Events expected{"paused", "resumed"};
        expected.insert(expected.end(), c.heard.begin(), c.heard.end());
        EXPECT_EQ(*scene.events, expected);
        EXPECT_EQ(*scene.clicks, c.clicks);
        const std::string notes = app.notes().substr(notesBefore);
        notesBefore = app.notes().size();
        EXPECT_NE(notes.find("test.kks:2: the app is in the background"), std::string::npos)
            << notes;
    }
}

TEST_F(ScriptRunnerTest, FramesAndWaitRunFixedStepFrames) {
    // 3 frames and half a second at 60 frames a second make 33. That is 0.55 s of game time, just
    // over the 0.54 asked for, and a wait of 0 must be accepted.
    ScriptResult r =
        app.run("frames 3\nwait 0.5\nexpect frame == 33\nwait 0\nexpect time.game > 0.54\n");
    EXPECT_TRUE(r.passed) << r.failure;
    EXPECT_EQ(r.expectationsPassed, 2);
}

TEST_F(ScriptRunnerTest, FailedExpectationNamesLineExpectedAndActual) {
    ScriptResult r = app.run("frames 2\n\nexpect frame == 3\nframes 100\n");
    EXPECT_FALSE(r.passed);
    EXPECT_NE(r.failure.find("test.kks:3: expectation failed: expect frame == 3"),
              std::string::npos)
        << r.failure;
    EXPECT_NE(r.failure.find("expected: frame == 3"), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find("actual:   2"), std::string::npos) << r.failure;
    EXPECT_EQ(platform::time().frameCount(), 2) << "the run stops at the failure";
}

TEST_F(ScriptRunnerTest, ExpectReadsTheSceneTreeAndTheLogWithoutConsumingIt) {
    // Logged before the script starts, and looked for twice: the second search fails if the first
    // one used the entry up.
    platform::logWarning("Cover moved");
    ScriptResult r = app.run(
        "expect objects.Left.active == true\n"
        "expect objects.Canvas.children.Buy.components.2.type == platform.Button\n"
        "expect log contains Cover moved\n"
        "expect log contains Cover moved\n");
    EXPECT_TRUE(r.passed) << r.failure;
}

// Expectations only look: a run of them reads one state, built once, until a frame or a
// command changes it (10,000 expectations used to build 10,000 states).
TEST_F(ScriptRunnerTest, ExpectationsBetweenFramesBuildTheStateOnce) {
    auto builds = std::make_shared<int>(0);
    // The section's value is the number of times it has been built, so the script itself can read
    // the count.
    platform::stateSections().add("probe", [builds] { return ++*builds; });
    std::string script = "frames 1\n";
    for (int i = 0; i < 500; ++i) script += "expect frame == 1\n";
    // The new frame makes the old state stale, so this reads the second build and probe is 2. Both
    // expectations share that build, which leaves the total at 2.
    script += "frames 1\nexpect probe == 2\nexpect frame == 2\n";
    ScriptResult r = app.run(script);
    // Removed before the ASSERT, which would leave the test early and keep the section registered
    // for later tests.
    platform::stateSections().remove("probe");
    ASSERT_TRUE(r.passed) << r.failure;
    // 500 from the loop and the two after the last frame.
    EXPECT_EQ(r.expectationsPassed, 502);
    EXPECT_EQ(*builds, 2);
}

TEST_F(ScriptRunnerTest, AFailureQuotesAtMostAFewHundredBytesOfTheLine) {
    // The value alone is 100,000 bytes, so a message under 1,500 cannot hold the line in full.
    ScriptResult r = app.run("expect objects == \"" + std::string(100'000, 'y') + "\"\n");
    ASSERT_FALSE(r.passed);
    EXPECT_LT(r.failure.size(), 1500u);
    EXPECT_NE(r.failure.find("more bytes)"), std::string::npos) << r.failure.substr(0, 1500);
}

TEST_F(ScriptRunnerTest, ReachingTheRunsFrameBoundFailsTheScript) {
    app.host().setFrameLimit(5);
    ScriptResult r = app.run("frames 3\nwait 1\nexpect frame == 63\n");
    EXPECT_FALSE(r.passed);
    EXPECT_NE(r.failure.find("test.kks:2: the run's bound of 5 frames was reached"),
              std::string::npos)
        << r.failure;
}

TEST_F(ScriptRunnerTest, DumpWritesTheStateAndStandardOutputTakesDash) {
    // Nothing in the test makes the "dumps" folder, so the command has to cope with a parent that
    // is not there.
    const auto file = app.saveDir() / "dumps" / "state.json";
    ScriptResult r = app.run("frames 1\ndump " + file.string() + "\ndump -\n");
    ASSERT_TRUE(r.passed) << r.failure;
    auto written = nlohmann::json::parse(kktest::readFile(file));
    EXPECT_EQ(written["frame"], 1);
    // All of standard output is parsed as one JSON text, so any other line printed there would
    // break this.
    EXPECT_EQ(nlohmann::json::parse(app.out())["frame"], 1);
}

TEST_F(ScriptRunnerTest, UnwritableDumpStopsTheRun) {
    // A plain file where the path needs a folder, so the dump cannot be created beneath it.
    kktest::writeFile(app.saveDir() / "plain", "x");
    ScriptResult r = app.run("dump " + (app.saveDir() / "plain" / "state.json").string() + "\n");
    EXPECT_FALSE(r.passed);
    EXPECT_NE(r.failure.find("test.kks:1: cannot write the state"), std::string::npos) << r.failure;
}

// A dump aimed at the save (a slip of the path) would replace the player's progress with text.
TEST_F(ScriptRunnerTest, ADumpNeverReplacesTheSave) {
    const std::filesystem::path dir = app.saveDir().path();
    const std::filesystem::path save = dir / "save.sqlite";
    // The link points back at its own folder, giving the save a second path. Comparing path text
    // alone would miss it, as it would the "." in the next spelling.
    std::filesystem::create_directory_symlink(dir, dir / "link");
    for (const std::filesystem::path& target :
         {save, dir / "." / "save.sqlite", dir / "link" / "save.sqlite", dir / "save.sqlite-wal",
          dir / "save.sqlite-journal"}) {
        SCOPED_TRACE(target.string());
        // The files beside the save may or may not be there at this moment, so the check is that
        // the dump changes nothing either way.
        const bool existed = std::filesystem::exists(target);
        ScriptResult r = app.run("dump " + target.string() + "\n");
        EXPECT_FALSE(r.passed);
        EXPECT_NE(r.failure.find("that is the game's save"), std::string::npos) << r.failure;
        EXPECT_EQ(std::filesystem::exists(target), existed) << "the dump made or replaced it";
    }
    ASSERT_TRUE(std::filesystem::exists(save));
    // An SQLite database begins with these 15 characters and a zero byte, so text written over the
    // save would show here.
    EXPECT_EQ(kktest::readFile(save).substr(0, 15), "SQLite format 3");
    // Beside the save, a dump is written as ever.
    EXPECT_TRUE(app.run("dump " + (dir / "state.json").string() + "\n").passed);
}

TEST(ScriptRunner, ParseErrorRunsNothing) {
    kktest::TestHost app;
    ScriptResult r = app.run("frames 5\nfrobnicate\n");
    EXPECT_FALSE(r.passed);
    EXPECT_NE(r.failure.find("test.kks:2: unknown command 'frobnicate'"), std::string::npos)
        << r.failure;
    EXPECT_EQ(platform::time().frameCount(), 0);
}

}  // namespace
