// The window at the edges of the shapes it supports: a tall phone and a landscape desktop window
// show every slot and the box, and the landscape panels leave the board free.
#include <cstdlib>

#include "WindowTestSupport.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"

namespace {

using kktest::WindowedGame;

// Where the slots' and the box's outer corners are drawn.
std::vector<glm::vec2> framedPixels(const platform::Camera& camera) {
    // With all ten slots and the box found, this yields 10 * 8 + 4 = 84 points. Missing objects
    // are skipped here, and the caller's size check catches them.
    std::vector<glm::vec2> out;
    for (int i = 0; i < 10; ++i) {
        platform::SceneObject* slot = platform::scenes().findObject("KeySlot_" + std::to_string(i));
        if (!slot) continue;
        // c is the collider's centre and e holds its three full edge vectors, hence the factor of
        // one half below.
        glm::vec3 c, e[3];
        slot->getComponent<platform::BoxCollider>()->worldBox(c, e);
        // The three bits of k pick the sign along each edge, which visits all eight corners: k = 5
        // (binary 101) takes plus e[0], minus e[1], plus e[2].
        for (int k = 0; k < 8; ++k)
            out.emplace_back(camera.worldToScreenPoint(c + ((k & 1) ? 0.5f : -0.5f) * e[0] +
                                                       ((k & 2) ? 0.5f : -0.5f) * e[1] +
                                                       ((k & 4) ? 0.5f : -0.5f) * e[2]));
    }
    // The box contributes four points, at x offsets of 3 and z offsets of 1.4 either way, raised
    // 1.6 above its position.
    if (platform::SceneObject* box = platform::scenes().findObject("BoxGamePlace"))
        for (float x : {-3.0f, 3.0f})
            for (float z : {-1.4f, 1.4f})
                out.emplace_back(
                    camera.worldToScreenPoint(box->position() + glm::vec3(x, 1.6f, z)));
    return out;
}

class WindowFraming : public testing::TestWithParam<glm::ivec2> {};

TEST_P(WindowFraming, EverySlotAndTheBoxAreDrawnInsideTheWindow) {
    KK_REQUIRE_DISPLAY();
    const glm::ivec2 size = GetParam();
    WindowedGame game(7, registerGameScenes, /*tutorialCompleted=*/true);
    ASSERT_TRUE(game.reachGame());
    // The resize comes after the game scene is up, so the framing has to follow a change of shape
    // while running, not just the shape at start. The frames after the event give camera and
    // panels time to adapt.
    game.window().window().resize(size.x, size.y);
    game.pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    game.frames(5);
    const glm::ivec2 drawable = game.window().drawableSize();
    // The bounds below are in drawable pixels, so the test stops here if the window did not get
    // the requested size or the display scales its pixels.
    ASSERT_EQ(drawable, size);
    const platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    std::vector<platform::Rect> panels;
    for (const char* name : {"GetKeyButton", "MergeButton", "MoneyPanel"})
        panels.push_back(platform::scenes()
                             .findObject(name)
                             ->getComponent<platform::RectTransform>()
                             ->screenRect());
    const std::vector<glm::vec2> pixels = framedPixels(*camera);
    ASSERT_GE(pixels.size(), 84u);
    for (const glm::vec2 p : pixels) {
        EXPECT_TRUE(p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(drawable.x) &&
                    p.y <= static_cast<float>(drawable.y))
            << p.x << ", " << p.y;
        // Only the 960x540 shape enters this check; in the portrait shape the panels may overlap
        // the projected corners.
        if (size.x > size.y) {
            for (const platform::Rect& r : panels)
                EXPECT_FALSE(r.contains(p)) << p.x << ", " << p.y;
        }
    }
    game.window().render();
    // Read back between render and present, because a back buffer's content is not guaranteed
    // after a swap.
    const Screenshot::Image shot = game.window().capture();
    EXPECT_EQ(glm::ivec2(shot.width, shot.height), drawable);
    // KK_SHOT_DIR keeps the pictures for a person to look at.
    if (const char* dir = std::getenv("KK_SHOT_DIR")) {
        std::string error;
        game.window().saveScreenshot(
            std::filesystem::path(dir) /
                ("framing-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"),
            error);
    }
    game.window().present();
    // And a click on slot 0 still lifts its run.
    const auto point = WindowedGame::pointOf("KeySlot_0");
    // Looked up after the resize, so the click also proves that picking uses the new framing.
    ASSERT_TRUE(point.has_value());
    game.tapWithMouse(*point);
    game.frames(20);
    EXPECT_GT(kktest::gameSection()["slots"][0]["selected"].get<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowFraming,
                         testing::Values(glm::ivec2(540, 1170), glm::ivec2(960, 540)),
                         [](const testing::TestParamInfo<glm::ivec2>& shape) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are joined as in 540x1170.
                             return std::to_string(shape.param.x) + "x" +
                                    std::to_string(shape.param.y);
                         });

}  // namespace
