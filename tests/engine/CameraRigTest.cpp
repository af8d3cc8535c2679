/*
 * Checks how a CameraBrain chooses among virtual cameras by priority, blends from one to the next,
 * and applies following, aiming and noise to the real camera. The scene tests place cameras
 * through the fixture, advance the app by frames of 1/60 s, and then read the result from the
 * camera object and the brain. The tests of noise profiles and blend weights need no scene and
 * call the code directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneKindsTest.h"
#include "platform/Camera.h"
#include "platform/CameraRig.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace {

using platform::BlendStyle;
using platform::CameraBrain;
using platform::CameraNoise;
using platform::SceneObject;
using platform::VirtualCamera;

class CameraRigTest : public kktest::SceneKindsTest {
  protected:
    void SetUp() override {
        SceneKindsTest::SetUp();
        // The brain sits on the scene's own camera object. With a linear blend of one second, n
        // frames bring a blend n/60 of the way, which the expected positions below build on.
        brain = &cameraObject->addComponent<CameraBrain>();
        brain->setDefaultBlend(BlendStyle::Linear, 1.0f);
    }
    // The component is enabled in the order of these calls, which decides between cameras of equal
    // priority.
    VirtualCamera& vcam(const std::string& name, glm::vec3 position, int priority) {
        auto& v = makeObject(name, position).addComponent<VirtualCamera>();
        v.setPriority(priority);
        return v;
    }
    glm::vec3 cameraPosition() { return cameraObject->position(); }

    CameraBrain* brain = nullptr;
};

// With no earlier camera there is nothing to blend from, so one step must give the exact position,
// compared without a tolerance.
TEST_F(CameraRigTest, FirstLiveCameraIsTakenAtOnce) {
    VirtualCamera& a = vcam("A", {0, 5, -20}, 10);
    app->step();
    EXPECT_EQ(brain->liveCamera(), &a);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(cameraPosition(), glm::vec3(0, 5, -20));
    EXPECT_TRUE(a.isLive());
}

TEST_F(CameraRigTest, SwitchesToTheHigherPriorityAndBlendsOverTheBlendTime) {
    VirtualCamera& a = vcam("A", {0, 0, -20}, 10);
    VirtualCamera& b = vcam("B", {10, 0, -20}, 5);
    b.setFieldOfView(40.0f);
    app->step();
    ASSERT_EQ(brain->liveCamera(), &a);

    // Raising B above A's 10 starts the blend on the next frame. Halfway, x is 5 between 0 and 10,
    // and the field of view is 50, midway between A's 60 and B's 40.
    b.setPriority(20);
    app->runFrames(30);  // half of the 1 s linear blend
    // The new camera counts as live from the start of the blend, not from its end.
    EXPECT_EQ(brain->liveCamera(), &b);
    EXPECT_TRUE(brain->isBlending());
    EXPECT_NEAR(cameraPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView(), 50.0f, 1e-3f);
    EXPECT_NEAR(brain->blendProgress(), 0.5f, 1e-4f);
    app->runFrames(30);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(cameraPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(camera->fieldOfView(), 40.0f, 1e-4f);
    EXPECT_FALSE(a.isLive());
}

TEST_F(CameraRigTest, CutSwitchesAtOnceAndDisablingTheLiveOneFallsBack) {
    VirtualCamera& a = vcam("A", {0, 0, -20}, 10);
    VirtualCamera& b = vcam("B", {10, 0, -20}, 20);
    app->step();
    ASSERT_EQ(brain->liveCamera(), &b);
    // The two seconds given with Cut must have no effect: a single step has to finish the switch.
    brain->setDefaultBlend(BlendStyle::Cut, 2.0f);
    b.object().setActive(false);
    app->step();
    EXPECT_EQ(brain->liveCamera(), &a);
    EXPECT_EQ(cameraPosition(), glm::vec3(0, 0, -20));
}

TEST_F(CameraRigTest, AmongEqualPrioritiesTheLatestEnabledWins) {
    VirtualCamera& def = vcam("Default", {0, 0, -20}, 10);
    VirtualCamera& x = vcam("X", {5, 0, -20}, 10);
    VirtualCamera& y = vcam("Y", {-5, 0, -20}, 10);
    app->step();
    // All three have priority 10, and Y was added last.
    EXPECT_EQ(brain->liveCamera(), &y);
    // Everything off, the default back on, then the target on: the target is live, the default
    // stays on beside it.
    for (VirtualCamera* v : {&def, &x, &y}) v->object().setActive(false);
    def.object().setActive(true);
    x.object().setActive(true);
    app->step();
    EXPECT_EQ(brain->liveCamera(), &x);
    EXPECT_EQ(platform::cameraRig().highestPriorityCamera(), &x);
}

TEST_F(CameraRigTest, InterruptedBlendContinuesFromThePictureOnScreen) {
    vcam("A", {0, 0, -20}, 10);
    VirtualCamera& b = vcam("B", {10, 0, -20}, 5);
    VirtualCamera& c = vcam("C", {0, 10, -20}, 1);
    app->step();
    b.setPriority(20);
    app->runFrames(30);
    // Halfway from A to B the picture is at (5, 0, -20). C lies about 11.18 away from there, so
    // the first frame of the new blend may move the camera only 11.18 / 60, about 0.19. Starting
    // again from A or B would jump by 5.
    const glm::vec3 midway = cameraPosition();
    c.setPriority(30);
    app->step();
    EXPECT_NEAR(glm::distance(cameraPosition(), midway),
                glm::distance(midway, c.object().position()) / 60.0f, 1e-3f)
        << "no jump: one frame of the new blend";
    // One frame of the second blend has already run, so 60 more are enough to finish it.
    app->runFrames(60);
    EXPECT_NEAR(glm::distance(cameraPosition(), c.object().position()), 0.0f, 1e-4f);
}

TEST_F(CameraRigTest, FollowAndLookAtPlaceTheCamera) {
    SceneObject& target = makeObject("Board", {3, 1, 4});
    VirtualCamera& v = vcam("Follow", {0, 0, 0}, 10);
    v.setFollow(target.ref());
    v.setFollowOffset({0, 6, -8});
    v.setLookAt(target.ref());
    v.setLookAtOffset({0, 1, 0});
    app->step();
    // The target (3, 1, 4) plus the follow offset (0, 6, -8) gives (3, 7, -4); the aim is the
    // target plus (0, 1, 0), so (3, 2, 4).
    EXPECT_NEAR(glm::distance(cameraPosition(), glm::vec3(3, 7, -4)), 0.0f, 1e-4f);
    const glm::vec3 expectedForward = glm::normalize(glm::vec3(3, 2, 4) - glm::vec3(3, 7, -4));
    EXPECT_NEAR(glm::dot(cameraObject->forward(), expectedForward), 1.0f, 1e-5f);
    EXPECT_NEAR(cameraObject->right().y, 0.0f, 1e-5f) << "no roll";
    // The aimed-at point is the centre of the screen.
    const glm::vec3 s = camera->worldToScreenPoint({3, 2, 4});
    // Half of a screen 540 wide and 960 high.
    EXPECT_NEAR(s.x, 270.0f, 1e-2f);
    EXPECT_NEAR(s.y, 480.0f, 1e-2f);

    // One step must be enough to catch up with the moved target, so nothing may smooth the motion
    // here.
    target.setPosition({-2, 1, 4});
    app->step();
    EXPECT_NEAR(cameraPosition().x, -2.0f, 1e-4f);
}

TEST_F(CameraRigTest, NoiseShakesDeterministicallyWhileItsGainIsNonZero) {
    VirtualCamera& v = vcam("A", {0, 0, -20}, 10);
    auto& noise = v.object().addComponent<CameraNoise>();
    noise.setProfile("Shake");
    noise.setAmplitudeGain(0.0f);
    noise.setFrequencyGain(3.0f);
    app->runFrames(10);
    EXPECT_EQ(cameraPosition(), glm::vec3(0, 0, -20)) << "no amplitude, no shake";

    noise.setAmplitudeGain(0.5f);
    std::vector<glm::vec3> shaken;
    for (int i = 0; i < 20; ++i) {
        app->step();
        shaken.push_back(cameraPosition());
    }
    float moved = 0.0f;
    // The largest distance over 20 frames is used, since a single frame may happen to pass close
    // to the rest position. It has to be visible yet stay below the gain of 0.5.
    for (auto& p : shaken) moved = std::max(moved, glm::distance(p, glm::vec3(0, 0, -20)));
    EXPECT_GT(moved, 0.01f);
    EXPECT_LT(moved, 0.5f);

    // Coming back to the exact position shows that the shake is added on top of the camera's place
    // and does not build up in it.
    noise.setAmplitudeGain(0.0f);
    app->step();
    EXPECT_EQ(cameraPosition(), glm::vec3(0, 0, -20));

    // The same clock gives the same shake.
    CameraNoise twin;
    twin.setProfile("Shake");
    twin.setAmplitudeGain(0.5f);
    twin.setFrequencyGain(3.0f);
    // Copied before any advance, so both start from the same state and get the same seven time
    // steps.
    CameraNoise other = twin;
    for (int i = 0; i < 7; ++i) {
        twin.advance(1.0f / 60.0f);
        other.advance(1.0f / 60.0f);
    }
    EXPECT_EQ(twin.positionOffset(), other.positionOffset());
    other.setFrequencyGain(0.0f);
    // Read after the gain was changed, so only the effect of the advance is tested.
    const glm::vec3 frozen = other.positionOffset();
    other.advance(1.0f);
    EXPECT_EQ(other.positionOffset(), frozen) << "no frequency, no movement";
}

// Designer data may name exactly the listed profiles, and each of them shakes its own way (an
// unknown name would shake like the first).
TEST(CameraNoiseProfiles, EveryListedProfileShakesItsOwnWay) {
    std::vector<glm::vec3> offsets;
    for (std::string_view name : CameraNoise::kProfiles) {
        CameraNoise n;
        n.setProfile(std::string(name));
        n.setAmplitudeGain(1.0f);
        // Each profile gets the same gain and time, so a difference can only come from the
        // profile. The loop below compares it with all the earlier ones, which covers every pair.
        n.advance(0.37f);
        for (const glm::vec3& seen : offsets) EXPECT_NE(n.positionOffset(), seen) << name;
        offsets.push_back(n.positionOffset());
    }
    EXPECT_FALSE(CameraNoise::isProfile("Shak"));
    EXPECT_FALSE(CameraNoise::isProfile(""));
}

TEST_F(CameraRigTest, TemplateCopiesFollowTheirOwnParts) {
    auto tmpl = platform::scenes().createTemplate("rig");
    auto pivot = std::make_shared<SceneObject>("pivot");
    auto cam = std::make_shared<SceneObject>("cam");
    tmpl->insertChild(pivot);
    tmpl->insertChild(cam);
    pivot->setLocalPosition({0, 2, 0});
    auto& v = cam->addComponent<VirtualCamera>();
    // This reference points at the template's own pivot. Instantiating has to turn it toward the
    // pivot of the copy, or the copied camera would follow the template.
    v.setFollow(pivot->ref());
    v.setFollowOffset({0, 0, -5});
    auto copy = platform::scenes().instantiate(*tmpl, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->child(1).getComponent<VirtualCamera>()->follow().get(), &copy->child(0));
    app->step();
    // The copy at (10, 0, 0), the pivot's (0, 2, 0) and the follow offset (0, 0, -5) add up to
    // this.
    EXPECT_NEAR(glm::distance(cameraPosition(), glm::vec3(10, 2, -5)), 0.0f, 1e-4f);
}

struct WeightCase {
    BlendStyle style;
    float at25;
};

class BlendWeightTest : public ::testing::TestWithParam<WeightCase> {};

TEST_P(BlendWeightTest, WeightAtAQuarterAndAtTheEnds) {
    const auto& c = GetParam();
    EXPECT_NEAR(platform::blendWeight(c.style, 0.25f), c.at25, 1e-6f);
    EXPECT_NEAR(platform::blendWeight(c.style, 1.0f), 1.0f, 1e-6f);
    // Past the end of the blend the weight must stay at 1, so a late frame cannot overshoot the
    // target.
    EXPECT_NEAR(platform::blendWeight(c.style, 2.0f), 1.0f, 1e-6f);
    if (c.style != BlendStyle::Cut) {
        EXPECT_NEAR(platform::blendWeight(c.style, 0.0f), 0.0f, 1e-6f);
    }
}

// With t = 0.25 the values are: EaseInOut 3t^2 - 2t^3 = 0.15625, EaseIn t^2 = 0.0625, EaseOut 1 -
// 0.75^2 = 0.4375, HardIn t^3 = 0.015625 and HardOut 1 - 0.75^3 = 0.578125. Custom without a curve
// gives the same as Linear.
INSTANTIATE_TEST_SUITE_P(Styles, BlendWeightTest,
                         ::testing::Values(WeightCase{BlendStyle::Cut, 1.0f},
                                           WeightCase{BlendStyle::Linear, 0.25f},
                                           WeightCase{BlendStyle::EaseInOut, 0.15625f},
                                           WeightCase{BlendStyle::EaseIn, 0.0625f},
                                           WeightCase{BlendStyle::EaseOut, 0.4375f},
                                           WeightCase{BlendStyle::HardIn, 0.015625f},
                                           WeightCase{BlendStyle::HardOut, 0.578125f},
                                           WeightCase{BlendStyle::Custom, 0.25f}));

// The first curve returns 2 at 0.5 and must be cut to 1; the second returns 0.25, which is in
// range and stays.
TEST(BlendWeightCustom, UsesTheCurveClamped) {
    EXPECT_NEAR(platform::blendWeight(BlendStyle::Custom, 0.5f, [](float t) { return t * 4.0f; }),
                1.0f, 1e-6f);
    EXPECT_NEAR(platform::blendWeight(BlendStyle::Custom, 0.5f, [](float t) { return t * t; }),
                0.25f, 1e-6f);
}

}  // namespace
