// A resized window gives the engine its new drawable size, so the camera's projection, the
// screen layer and the taps all follow it.
#include "WindowTestSupport.h"
#include "platform/Camera.h"
#include "platform/Screen.h"

namespace {

using kktest::WindowedGame;

TEST(WindowResize, EngineScreenFollowsTheDrawableAndTapsStillHit) {
    KK_REQUIRE_DISPLAY();
    WindowedGame game;
    ASSERT_TRUE(game.reachGame());
    // One game goes through both sizes in turn, so the second pass starts from a window already
    // resized once.
    for (glm::ivec2 size : {glm::ivec2(720, 960), glm::ivec2(400, 900)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        game.window().window().resize(size.x, size.y);
        // The event is queued by hand, and pumpEvents takes it from SDL's queue in the first of
        // the three frames below.
        game.pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
        game.frames(3);
        const glm::ivec2 drawable = game.window().drawableSize();
        EXPECT_EQ(glm::ivec2(platform::screen().width(), platform::screen().height()), drawable);
        ASSERT_NE(platform::Camera::main(), nullptr);
        // The cast keeps the division in floating point: a 720x960 drawable gives 0.75, where
        // integers would give 0.
        EXPECT_FLOAT_EQ(platform::Camera::main()->aspect(),
                        static_cast<float>(drawable.x) / drawable.y);
        const Screenshot::Image shot = game.window().capture();
        EXPECT_EQ(glm::ivec2(shot.width, shot.height), drawable);
    }
    // A slot tapped through the window on the new size still lifts its run.
    const auto point = WindowedGame::pointOf("KeySlot_0");
    // The point is looked up after the loop because it holds for the current size only, here the
    // last one, 400x900.
    ASSERT_TRUE(point.has_value());
    game.tapWithMouse(*point);
    game.frames(20);
    EXPECT_GT(kktest::gameSection()["slots"][0]["selected"].get<int>(), 0)
        << kktest::gameSection()["slots"][0].dump();
}

TEST(WindowResize, TheWindowOpensAtTheSizeAskedForLandscapeIncluded) {
    KK_REQUIRE_DISPLAY();
    for (glm::ivec2 size : {glm::ivec2(960, 540), glm::ivec2(600, 800), glm::ivec2(540, 1170)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        // Each size boots a fresh game on its own save folder; the size reaches both the launch
        // options and the window's options.
        WindowedGame game(7, registerGameScenes, false, {}, size);
        ASSERT_TRUE(game.reachGame());
        game.frames(5);
        EXPECT_EQ(game.window().window().windowSize(), size)
            << "the game's portrait wish turned the window the player asked for";
        // Window size and drawable size are separate measures, which differ on high-density
        // displays, so the engine's screen is compared with the drawable.
        EXPECT_EQ(glm::ivec2(platform::screen().width(), platform::screen().height()),
                  game.window().drawableSize());
    }
}

}  // namespace
