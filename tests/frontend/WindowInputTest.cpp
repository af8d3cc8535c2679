// Taps through the window path (SDL events in the queue, the input mapping, the engine) move
// the board exactly as the same taps fed to the headless driver do.
#include "WindowTestSupport.h"

namespace {

using kktest::WindowedGame;

// Both paths start from this seed; otherwise their boards would differ before the first tap.
constexpr std::uint64_t kSeed = 11;
// Frames run after each tap so that its moves can finish before the next. Both paths must wait
// equally long for their end states to be comparable.
constexpr int kSettle = 90;

// The same moves the headless way: presses straight into the engine's input.
nlohmann::json playHeadless(const std::vector<std::string>& taps) {
    kktest::TempDir save;
    // Done before the host is built on this folder, to match the windowed game, which also starts
    // with the tutorial completed.
    kktest::markTutorialCompleted(save.path());
    GameHost host(kktest::gameLaunch(save.path(), kSeed), registerGameScenes);
    EXPECT_TRUE(host.boot());
    PlayerInput input(host.input());
    EXPECT_TRUE(kktest::reachGameScene([&] { host.frame(); }));
    host.frames(30);
    for (const std::string& name : taps) {
        std::string why;
        auto point = PlayerInput::tapPoint(*platform::scenes().findObject(name), why);
        EXPECT_TRUE(point.has_value()) << why;
        // Press and release each get a frame of their own, so the engine sees the pointer go down
        // before it goes up.
        input.press(*point);
        host.frame();
        input.release();
        host.frame();
        host.frames(kSettle);
    }
    return kktest::gameSection();
}

enum class Pointer { Mouse, Finger };

class WindowTap : public testing::TestWithParam<Pointer> {};

TEST_P(WindowTap, MovesKeysExactlyAsTheHeadlessPathDoes) {
    KK_REQUIRE_DISPLAY();
    // The four 1s on top of slot 0, then the two on top of slot 2, onto slot 1's four: slot 1
    // completes.
    const std::vector<std::string> taps = {"KeySlot_0", "KeySlot_1", "KeySlot_2", "KeySlot_1"};
    // Declared outside the block so that the state outlives the windowed game, which must be gone
    // before the headless host starts: both are reached through the same global platform
    // accessors.
    nlohmann::json windowed;
    {
        WindowedGame game(kSeed, registerGameScenes, /*tutorialCompleted=*/true);
        ASSERT_TRUE(game.reachGame());
        game.frames(30);
        for (const std::string& name : taps) {
            const auto point = WindowedGame::pointOf(name);
            ASSERT_TRUE(point.has_value()) << name;
            if (GetParam() == Pointer::Mouse)
                game.tapWithMouse(*point);
            else
                game.tapWithFinger(*point);
            game.frames(kSettle);
        }
        windowed = kktest::gameSection();
    }
    const nlohmann::json headless = playHeadless(taps);
    ASSERT_TRUE(windowed.contains("slots"));
    // Two boards on which nothing moved would also compare equal, so the result is checked first:
    // slot 1's own four keys plus four from slot 0 and two from slot 2 make ten.
    EXPECT_EQ(windowed["slots"][1]["keys"].size(), 10u) << "the taps did not move the runs";
    EXPECT_EQ(windowed["slots"][1]["completed"], true);
    EXPECT_EQ(windowed, headless);
}

INSTANTIATE_TEST_SUITE_P(Pointers, WindowTap, testing::Values(Pointer::Mouse, Pointer::Finger),
                         [](const testing::TestParamInfo<Pointer>& testCase) {
                             return testCase.param == Pointer::Mouse ? std::string("Mouse")
                                                                     : std::string("Finger");
                         });

TEST(WindowInput, PressPositionIsInScreenPixelsFromTheBottomLeft) {
    KK_REQUIRE_DISPLAY();
    WindowedGame game;
    ASSERT_TRUE(game.reachGame());
    const glm::vec2 size(game.window().drawableSize());
    // Off centre on purpose: on a 540 by 960 drawable this is (135, 768), while SDL counts y from
    // the top and would say 192. A missing flip cannot pass.
    const glm::vec2 point(size.x * 0.25f, size.y * 0.8f);  // upper left quarter
    game.pushMouse(SDL_MOUSEBUTTONDOWN, point);
    game.frame();
    EXPECT_TRUE(platform::input().pointerHeld());
    // Mouse events carry whole window coordinates, so up to a pixel may be lost to rounding.
    EXPECT_NEAR(platform::input().pointerPosition().x, point.x, 1.0f);
    EXPECT_NEAR(platform::input().pointerPosition().y, point.y, 1.0f);
    game.pushMouse(SDL_MOUSEBUTTONUP, point);
    game.frame();
    EXPECT_FALSE(platform::input().pointerHeld());
}

// Both fingers land within one frame, so queue order decides: the first keeps the pointer, and the
// second may neither move it nor release it. Only lifting finger 1 ends the press.
TEST(WindowInput, SecondFingerDoesNotTakeThePointer) {
    KK_REQUIRE_DISPLAY();
    WindowedGame game;
    ASSERT_TRUE(game.reachGame());
    const glm::vec2 first(100.0f, 200.0f), second(400.0f, 700.0f);
    game.pushFinger(SDL_FINGERDOWN, first, 1);
    game.pushFinger(SDL_FINGERDOWN, second, 2);
    game.frame();
    EXPECT_NEAR(platform::input().pointerPosition().x, first.x, 1.0f);
    game.pushFinger(SDL_FINGERUP, second, 2);
    game.frame();
    EXPECT_TRUE(platform::input().pointerHeld())
        << "the second finger lifted the first one's press";
    game.pushFinger(SDL_FINGERUP, first, 1);
    game.frame();
    EXPECT_FALSE(platform::input().pointerHeld());
}

}  // namespace
