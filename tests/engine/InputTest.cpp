/*
 * Feeds pointer, key and text events into the engine's InputState and checks what game code sees
 * through platform::input(). Injected events take effect on the next step, so the tests follow a
 * pattern of inject, step, then query. Down and up are edges visible for a single frame, while
 * held is a state that lasts. A probe component records the same facts from inside update(), which
 * shows that game code and the test agree on the frame. The key name tests at the end run without
 * an app.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/InputState.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "support/TestEngine.h"

namespace {

using platform::KeyCode;

// Records, from inside the every-frame step, what the game sees.
class InputProbe : public platform::Cloneable<InputProbe> {
  public:
    std::vector<long long> downFrames, upFrames, keyFrames;
    std::vector<glm::vec2> downPositions;
    // Stores frame numbers instead of a flag, so a press reported in two frames would leave two
    // entries.
    void update() override {
        const auto frame = platform::time().frameCount();
        if (platform::input().pointerDown()) {
            downFrames.push_back(frame);
            downPositions.push_back(platform::input().pointerPosition());
        }
        if (platform::input().pointerUp()) upFrames.push_back(frame);
        if (platform::input().keyDown(KeyCode::Backquote)) keyFrames.push_back(frame);
    }
};

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.addScene(0, "Input");
        app.loadScene(0);
        // The scene has to be loaded before the object is created in it. One frame then runs, so
        // the probe is already part of the loop when a test sends its first event.
        probe = &platform::scenes().createObject("probe")->addComponent<InputProbe>();
        app->step();
    }
    // This is the writing side. Queries go through platform::input(), as they do in game code.
    engine::InputState& in() { return app->input(); }
    long long frame() { return platform::time().frameCount(); }

    kktest::TestEngine app;
    InputProbe* probe = nullptr;
};

TEST_F(InputTest, PointerWentDownIsTrueForExactlyOneFrame) {
    in().pressPointer({100, 200});
    app->step();
    // Read after the step, this is the number of the frame in which update() saw the press.
    const long long pressFrame = frame();
    EXPECT_TRUE(platform::input().pointerDown());
    EXPECT_TRUE(platform::input().pointerHeld());
    app->runFrames(3);
    EXPECT_FALSE(platform::input().pointerDown());
    EXPECT_TRUE(platform::input().pointerHeld());
    in().releasePointer({110, 210});
    app->step();
    EXPECT_TRUE(platform::input().pointerUp());
    EXPECT_FALSE(platform::input().pointerHeld());
    app->step();
    EXPECT_FALSE(platform::input().pointerUp());

    EXPECT_EQ(probe->downFrames, std::vector<long long>{pressFrame});
    // Three frames pass while the pointer is held and the release is seen in the one after, so it
    // comes at the press frame plus 4.
    EXPECT_EQ(probe->upFrames, std::vector<long long>{pressFrame + 4});
    EXPECT_EQ(probe->downPositions.front(), glm::vec2(100, 200));
    // The position of the release remains readable after the pointer has gone up.
    EXPECT_EQ(platform::input().pointerPosition(), glm::vec2(110, 210));
}

// Press and release both arrive before the step. The frame must report both edges, or a fast tap
// would be lost, yet held is false because the pointer is up by the end.
TEST_F(InputTest, QuickTapBetweenTwoFramesIsSeenOnce) {
    in().pressPointer({50, 60});
    in().releasePointer({50, 60});
    app->step();
    EXPECT_TRUE(platform::input().pointerDown());
    EXPECT_TRUE(platform::input().pointerUp());
    EXPECT_FALSE(platform::input().pointerHeld());
    app->step();
    EXPECT_FALSE(platform::input().pointerDown());
    EXPECT_FALSE(platform::input().pointerUp());
    EXPECT_EQ(probe->downFrames.size(), 1u);
    EXPECT_EQ(probe->upFrames.size(), 1u);
}

TEST_F(InputTest, PressWhileHeldIsNotASecondPress) {
    in().pressPointer({1, 1});
    app->step();
    // The second press moves the pointer to (2, 2) but causes no new down edge, since the pointer
    // was not released in between.
    in().pressPointer({2, 2});
    app->step();
    EXPECT_FALSE(platform::input().pointerDown());
    EXPECT_EQ(platform::input().pointerPosition(), glm::vec2(2, 2));
    EXPECT_EQ(probe->downFrames.size(), 1u);
}

TEST_F(InputTest, KeyTapIsDownOneFrameAndUpTheNext) {
    // pressKey stands for a whole tap: the key counts as down and held for one frame and is
    // released by itself in the next, without a releaseKey call.
    in().pressKey(KeyCode::Backquote);
    app->step();
    EXPECT_TRUE(platform::input().keyDown(KeyCode::Backquote));
    EXPECT_TRUE(platform::input().keyHeld(KeyCode::Backquote));
    EXPECT_TRUE(platform::input().anyKeyDown());
    ASSERT_EQ(platform::input().keyEvents().size(), 1u);
    EXPECT_EQ(platform::input().keyEvents()[0].code, KeyCode::Backquote);
    EXPECT_FALSE(platform::input().keyDown(KeyCode::A));
    app->step();
    EXPECT_FALSE(platform::input().keyDown(KeyCode::Backquote));
    EXPECT_FALSE(platform::input().keyHeld(KeyCode::Backquote));
    EXPECT_TRUE(platform::input().keyUp(KeyCode::Backquote));
    // Key events belong to the frame of the press. The automatic release adds none.
    EXPECT_TRUE(platform::input().keyEvents().empty());
    app->step();
    EXPECT_FALSE(platform::input().keyUp(KeyCode::Backquote));
    EXPECT_EQ(probe->keyFrames.size(), 1u);
}

TEST_F(InputTest, HeldKeyStaysHeldUntilReleasedAndKeysKeepTheirOrder) {
    in().holdKey(KeyCode::LeftShift);
    in().pressKey(KeyCode::H);
    in().pressKey(KeyCode::I);
    in().typeText("hi");
    app->step();
    ASSERT_EQ(platform::input().keyEvents().size(), 3u);
    EXPECT_EQ(platform::input().keyEvents()[1].code, KeyCode::H);
    EXPECT_EQ(platform::input().keyEvents()[2].code, KeyCode::I);
    // Typed text is a separate stream from the key events. It arrives in the same frame and is
    // empty again by a later one.
    EXPECT_EQ(platform::input().textInput(), "hi");
    app->runFrames(3);
    EXPECT_TRUE(platform::input().keyHeld(KeyCode::LeftShift));
    EXPECT_TRUE(platform::input().textInput().empty());
    in().releaseKey(KeyCode::LeftShift);
    app->step();
    EXPECT_TRUE(platform::input().keyUp(KeyCode::LeftShift));
    EXPECT_FALSE(platform::input().keyHeld(KeyCode::LeftShift));
}

TEST_F(InputTest, ReleaseAllLetsGoOfPointerAndKeys) {
    in().pressPointer({5, 5});
    in().holdKey(KeyCode::Space);
    app->step();
    // Both releases must appear as ordinary up edges in the next frame, so code waiting for an up
    // is not left hanging.
    in().releaseAll();
    app->step();
    EXPECT_TRUE(platform::input().pointerUp());
    EXPECT_TRUE(platform::input().keyUp(KeyCode::Space));
    EXPECT_FALSE(platform::input().pointerHeld());
}

// An empty code means that the name must not resolve.
struct NameCase {
    const char* name;
    std::optional<KeyCode> code;
};

class KeyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNameTest, NamesResolveToKeys) {
    EXPECT_EQ(platform::keyCodeFromName(GetParam().name), GetParam().code);
}

// Names match without regard to case for A and Space, and a bare digit stands for the Alpha key.
// AA shows that a valid first letter is not enough.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyNameTest,
    ::testing::Values(NameCase{"Backquote", KeyCode::Backquote}, NameCase{"A", KeyCode::A},
                      NameCase{"a", KeyCode::A}, NameCase{"Space", KeyCode::Space},
                      NameCase{"space", KeyCode::Space}, NameCase{"F12", KeyCode::F12},
                      NameCase{"1", KeyCode::Alpha1}, NameCase{"Alpha0", KeyCode::Alpha0},
                      NameCase{"UpArrow", KeyCode::UpArrow}, NameCase{"Return", KeyCode::Return},
                      NameCase{"", std::nullopt}, NameCase{"Hyper", std::nullopt},
                      NameCase{"AA", std::nullopt}));

TEST(KeyNameRoundTrip, EveryKeyHasANameThatLeadsBackToIt) {
    // The loop casts each integer from 0 to RightAlt, so the key codes must be contiguous and
    // RightAlt must stay last. A key added after it would not be visited.
    for (int i = 0; i <= static_cast<int>(KeyCode::RightAlt); ++i) {
        const auto code = static_cast<KeyCode>(i);
        const auto name = platform::keyCodeName(code);
        ASSERT_FALSE(name.empty());
        // The way back must reach the same code, so two keys cannot share a name.
        EXPECT_EQ(platform::keyCodeFromName(name), code) << name;
    }
}

}  // namespace
