// The game is seen through its virtual camera exactly as the board's designer placed the camera,
// and the framing keeps every slot and the box on screen whatever the screen's shape.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "board/BoardContent.h"
#include "platform/Camera.h"
#include "platform/CameraRig.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "support/GameHarness.h"

namespace {

using platform::Camera;

TEST(GameCamera, TheRestingViewIsTheDesignedCameraThroughGameVirtualCam) {
    kktest::GameHarness game;
    game.frames(10);
    // The expected view is read from the board content itself, not from the scene, so a scene that
    // places its camera differently from the content fails here.
    const BoardCamera designed = BoardContent::Load().camera;
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->object().name(), "Main Camera");
    ASSERT_NE(platform::cameraRig().brain(), nullptr);
    platform::VirtualCamera* live = platform::cameraRig().brain()->liveCamera();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->object().name(), "GameVirtualCam");
    EXPECT_EQ(live->follow()->name(), "CameraTarget");
    EXPECT_EQ(live->lookAt()->name(), "CameraTarget");
    EXPECT_LT(glm::distance(camera->object().position(), designed.position), 1e-4f);
    // Only a pitch is designed, so yaw and roll are zero in the expected rotation. The content
    // holds degrees, while glm builds the quaternion from radians.
    const glm::quat want(glm::radians(glm::vec3(designed.pitch, 0.0f, 0.0f)));
    // A quaternion and its negation are the same rotation, so the dot product may come out near 1
    // or near -1. The absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(camera->object().rotation(), want)), 1.0f, 1e-6f);
    EXPECT_EQ(camera->fieldOfView(), designed.fieldOfView);
}

// Screen rectangles of the HUD's play buttons and money panel.
std::vector<platform::Rect> panelRects() {
    std::vector<platform::Rect> out;
    for (const char* name : {"GetKeyButton", "MergeButton", "MoneyPanel"})
        if (platform::SceneObject* o = platform::scenes().findObject(name))
            out.push_back(o->getComponent<platform::RectTransform>()->screenRect());
    return out;
}

// The parameter is the screen size in pixels, width in x and height in y.
class GameCameraFraming : public testing::TestWithParam<glm::ivec2> {};

TEST_P(GameCameraFraming, EverySlotAndTheBoxAreOnScreenAndClearOfThePanels) {
    const glm::ivec2 size = GetParam();
    kktest::GameHarness game{kktest::GameHarness::afterTutorial()};
    // The resize comes after the boot, so the framing has to follow a change of shape in a running
    // game. The frames after it let the camera settle before anything is projected.
    game.engine().screen().resize(size.x, size.y);
    game.frames(5);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    std::vector<glm::vec3> points;
    for (int i = 0; i < 10; ++i) {
        platform::SceneObject* slot = platform::scenes().findObject("KeySlot_" + std::to_string(i));
        ASSERT_NE(slot, nullptr);
        glm::vec3 c, e[3];
        slot->getComponent<platform::BoxCollider>()->worldBox(c, e);
        // The low three bits of k pick a sign for each edge vector, which gives the eight corners.
        // For k = 5 (binary 101) the corner is c + e[0]/2 - e[1]/2 + e[2]/2.
        for (int k = 0; k < 8; ++k)
            points.push_back(c + ((k & 1) ? 0.5f : -0.5f) * e[0] + ((k & 2) ? 0.5f : -0.5f) * e[1] +
                             ((k & 4) ? 0.5f : -0.5f) * e[2]);
    }
    const glm::vec3 box = platform::scenes().findObject("BoxGamePlace")->position();
    // The box is checked by four points 1.6 above its place, 3 to either side in x and 1.4 in z,
    // not by a collider as the slots are.
    for (float x : {-3.0f, 3.0f})
        for (float z : {-1.4f, 1.4f}) points.push_back(box + glm::vec3(x, 1.6f, z));
    const bool landscape = size.x > size.y;
    const std::vector<platform::Rect> panels = panelRects();
    for (const glm::vec3& p : points) {
        const glm::vec3 s = camera->worldToScreenPoint(p);
        EXPECT_TRUE(s.x >= 0.0f && s.x <= static_cast<float>(size.x) && s.y >= 0.0f &&
                    s.y <= static_cast<float>(size.y))
            << "(" << p.x << ", " << p.y << ", " << p.z << ") is drawn at " << s.x << ", " << s.y;
        // Only a screen wider than it is high must also keep the points clear of the panels. Of
        // the sizes below that is 960x540; the portrait ones stop at the on-screen check.
        if (!landscape) continue;
        for (const platform::Rect& r : panels)
            EXPECT_FALSE(r.contains(glm::vec2(s))) << "under a panel: " << s.x << ", " << s.y;
    }
    // A tap still reaches the slots the framing moved.
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    game.frames(30);
    EXPECT_GT(game.game()["slots"][0]["selected"].get<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameCameraFraming,
                         testing::Values(glm::ivec2(540, 960), glm::ivec2(540, 1170),
                                         glm::ivec2(450, 1050), glm::ivec2(720, 960),
                                         glm::ivec2(960, 540)),
                         [](const testing::TestParamInfo<glm::ivec2>& shape) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name, so the two sizes are joined by an "x", as in
                             // 540x960.
                             return std::to_string(shape.param.x) + "x" +
                                    std::to_string(shape.param.y);
                         });

}  // namespace
