// Camera transitions in both modes, the shake with its fade-out, and the trigger volume.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/Camera.h"
#include "platform/CameraRig.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "presentation/CamTransitionHandler.h"
#include "presentation/CamTransitionTrigger.h"
#include "presentation/VirtualCamShakeHandler.h"
#include "support/TestEngine.h"

namespace {

using namespace KestrunePackages::CameraTransition;
using platform::BlendStyle;
using platform::Camera;
using platform::CameraBrain;
using platform::Ref;
using platform::SceneObject;
using platform::VirtualCamera;

// A scene as the game builds it: the brain on the main camera's own object, two virtual
// cameras on objects of their own, and two standard targets.
struct Rig {
    // The tests read its object's position to see where a transition has brought the view.
    Ref<Camera> main;
    Ref<CameraBrain> brain;
    Ref<VirtualCamera> a, b;
    // The twin shares the id "Far" with standardFar, to settle which of two equal ids wins.
    Ref<Camera> standardNear, standardFar, standardFarTwin;
};

Rig buildRig(CameraMode mode) {
    auto& scenes = platform::scenes();
    Rig rig;
    Ref<SceneObject> camObj = scenes.createObject("Main Camera");
    // Camera::main() finds the camera by this tag, so it must be set on this object and on no
    // other.
    camObj->setTag(Camera::kMainCameraTag);
    camObj->setPosition({0, 0, -10});
    rig.main = camObj->addComponent<Camera>().ref<Camera>();
    rig.brain = camObj->addComponent<CameraBrain>().ref<CameraBrain>();
    const auto vcam = [&](const char* name, glm::vec3 at) {
        Ref<SceneObject> o = scenes.createObject(name);
        o->setPosition(at);
        return o->addComponent<VirtualCamera>().ref<VirtualCamera>();
    };
    // The same place as the main camera, so that nothing moves until a transition is asked for.
    rig.a = vcam("VcamA", {0, 0, -10});
    rig.b = vcam("VcamB", {10, 0, -10});
    const auto target = [&](const char* name, glm::vec3 at, glm::vec3 euler) {
        Ref<SceneObject> o = scenes.createObject(name);
        o->setPosition(at);
        o->setEulerAngles(euler);
        return o->addComponent<Camera>().ref<Camera>();  // untagged: never the main camera
    };
    rig.standardNear = target("Near", {0, 5, -5}, {30, 0, 0});
    rig.standardFar = target("Far", {0, 20, -20}, {60, 0, 0});
    rig.standardFarTwin = target("FarTwin", {4, 8, -8}, {45, 10, 0});

    Ref<SceneObject> h = scenes.createObject("CamTransitionHandler");
    // The handler reads its mode, brain and cameras when it starts up. Keeping the object inactive
    // delays that until the fields are filled; added to an active object, it would start with them
    // empty.
    h->setActive(false);
    auto& handler = h->addComponent<CamTransitionHandler>();
    handler.cameraMode = mode;
    handler.standardMainCamera = rig.main;
    handler.SetCameraBrain(rig.brain);
    handler.defaultVirtualCam = rig.a;
    handler.allVirtualCameras = {{"A", rig.a}, {"B", rig.b}};
    handler.allStandardCameras = {
        {"Near", rig.standardNear}, {"Far", rig.standardFar}, {"Far", rig.standardFarTwin}};
    // Activation runs the handler's start-up, which makes the default camera current or, in
    // standard mode, switches the brain off.
    h->setActive(true);
    return rig;
}

class CameraTransitionTest : public ::testing::Test {
  protected:
    Rig load(CameraMode mode) {
        // The builder runs while the scene loads, so it hands its result over through the
        // fixture's member.
        app.addScene(0, "Cameras", [this, mode] { rig = buildRig(mode); });
        app.loadScene(0);
        // One frame lets the start-up code and the brain's first update run before a test looks at
        // anything.
        app->step();
        return rig;
    }
    glm::vec3 cameraPosition() { return rig.main->object().position(); }
    bool warned(const std::string& text) {
        return app.log().contains(platform::LogLevel::Warning, text);
    }

    // Declared before the rig, so it is destroyed after it: the references go while the engine
    // still exists.
    kktest::TestEngine app;
    Rig rig;
};

TEST_F(CameraTransitionTest, VirtualTransitionBlendsToTheTargetAndLeavesOnlyItActive) {
    load(CameraMode::Virtual);
    CamTransitionHandler& handler = CamTransitionHandler::I();
    // The default camera is current without any transition having been asked for.
    EXPECT_EQ(handler.currentVirtualCam.get(), rig.a.get());
    EXPECT_EQ(cameraPosition(), glm::vec3(0, 0, -10));

    handler.CamTransitionVirtual("B", 1.0f, BlendStyle::Linear);
    EXPECT_EQ(rig.brain->defaultBlendStyle(), BlendStyle::Linear);
    EXPECT_FLOAT_EQ(rig.brain->defaultBlendTime(), 1.0f);
    EXPECT_EQ(handler.currentVirtualCam.get(), rig.b.get());
    // The old camera is switched off at once, though the view is still at its place. The blend
    // must therefore go on from an inactive camera.
    EXPECT_FALSE(rig.a->object().activeSelf());
    EXPECT_TRUE(rig.b->object().activeSelf());

    // At 60 frames a second, 30 frames are 0.5 s of the 1 s blend: x is half of 10, give or take a
    // frame.
    app->runFrames(30);  // half the blend
    EXPECT_TRUE(rig.brain->isBlending());
    EXPECT_NEAR(cameraPosition().x, 5.0f, 0.2f);
    // The 61st frame goes one past the end, so rounding in the summed frame times cannot leave the
    // blend unfinished.
    app->runFrames(31);
    EXPECT_FALSE(rig.brain->isBlending());
    EXPECT_NEAR(cameraPosition().x, 10.0f, 1e-4f);
    EXPECT_EQ(rig.brain->liveCamera(), rig.b.get());

    // And back, with another style.
    handler.CamTransitionVirtual("A", 0.5f, BlendStyle::EaseIn);
    // Half of 0.5 s. The way back runs from 10 to 0, so having covered less than half of it means
    // an x above 5.
    app->runFrames(15);
    EXPECT_TRUE(rig.brain->isBlending());
    EXPECT_GT(cameraPosition().x, 5.0f) << "ease in: the first half moves less than half";
    app->runFrames(16);
    EXPECT_NEAR(cameraPosition().x, 0.0f, 1e-4f);
}

TEST_F(CameraTransitionTest, UnknownIdsWarnWithTheIdInQuotesAndChangeNothing) {
    load(CameraMode::Virtual);
    CamTransitionHandler& handler = CamTransitionHandler::I();
    handler.CamTransitionVirtual("Nowhere", 1.0f, BlendStyle::Linear);
    // The standard list is searched even in virtual mode, so each call gives its own warning.
    handler.CamTransitionStandard("Nowhere", 1.0f, platform::Ease::Linear);
    app->runFrames(5);
    EXPECT_TRUE(warned("There is no virtual camera assign for => 'Nowhere'"));
    EXPECT_TRUE(warned("There is no standard camera assign for => 'Nowhere'"));
    EXPECT_EQ(handler.currentVirtualCam.get(), rig.a.get());
    // Still the brain's initial style and not the Linear that was passed: the id is looked up
    // before anything is written to the brain.
    EXPECT_EQ(rig.brain->defaultBlendStyle(), BlendStyle::EaseInOut);
    EXPECT_EQ(cameraPosition(), glm::vec3(0, 0, -10));
}

TEST_F(CameraTransitionTest, StandardModeKeepsTheCameraObjectAndSwitchesOnlyTheBrainOff) {
    load(CameraMode::Standard);
    // The brain sits on the camera's own object: that object must stay on, or nothing is seen.
    EXPECT_TRUE(rig.main->object().activeInHierarchy());
    // An enabled brain would keep placing the camera by the virtual cameras and work against the
    // standard transition.
    EXPECT_FALSE(rig.brain->enabled());
    EXPECT_EQ(Camera::main(), rig.main.get());

    CamTransitionHandler::I().CamTransitionStandard("Near", 0.5f, platform::Ease::Linear);
    // 15 of the 30 frames: y is about halfway from 0 to 5, with wide bounds to allow for a frame
    // more or less.
    app->runFrames(15);
    EXPECT_GT(cameraPosition().y, 1.0f);
    EXPECT_LT(cameraPosition().y, 4.0f);
    app->runFrames(20);
    EXPECT_NEAR(glm::distance(cameraPosition(), glm::vec3(0, 5, -5)), 0.0f, 1e-3f);
    const glm::quat want(glm::radians(glm::vec3(30, 0, 0)));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(rig.main->object().rotation(), want)), 1.0f, 1e-4f);
    // The target cameras lend their pose alone; the main camera remains the one that draws.
    EXPECT_EQ(Camera::main(), rig.main.get());
}

TEST_F(CameraTransitionTest, TheLaterOfTwoEntriesWithOneIdIsTheTarget) {
    load(CameraMode::Standard);
    // 0.2 s are 12 frames, so 20 are well past the end. The first entry would have led to (0, 20,
    // -20) instead.
    CamTransitionHandler::I().CamTransitionStandard("Far", 0.2f, platform::Ease::OutQuad);
    app->runFrames(20);
    EXPECT_NEAR(glm::distance(cameraPosition(), glm::vec3(4, 8, -8)), 0.0f, 1e-3f);
}

TEST_F(CameraTransitionTest, AVirtualSceneWithoutABrainWarnsAndForgetsTheStandardCamera) {
    app.addScene(0, "NoBrain", [] {
        Ref<SceneObject> h = platform::scenes().createObject("CamTransitionHandler");
        // Inactive here too, so that the camera created below can be assigned before the start-up
        // looks at it.
        h->setActive(false);
        auto& handler = h->addComponent<CamTransitionHandler>();
        Ref<SceneObject> cam = platform::scenes().createObject("Main Camera");
        // The reference is set on purpose, so that finding it empty later proves the handler
        // cleared it.
        handler.standardMainCamera = cam->addComponent<Camera>().ref<Camera>();
        h->setActive(true);
    });
    app.loadScene(0);
    app->step();
    EXPECT_TRUE(warned("There is no camera brain"));
    EXPECT_EQ(CamTransitionHandler::I().standardMainCamera.get(), nullptr);
}

TEST_F(CameraTransitionTest, ATriggerVolumeStartsTheTransitionOfItsMode) {
    load(CameraMode::Virtual);
    Ref<SceneObject> volume = platform::scenes().createObject("CameraVolume");
    volume->setPosition({0, 0, 50});
    // As a trigger it reports what enters it without pushing it away.
    volume->addComponent<platform::BoxCollider>().setTrigger(true);
    auto& trigger = volume->addComponent<CamTransitionTrigger>();
    trigger.camID = "B";
    trigger.transitionTime = 0.25f;
    trigger.virtualTransitionEase = BlendStyle::Linear;
    Ref<SceneObject> mover = platform::scenes().createObject("Mover");
    // Ten units from the volume, too far for the two boxes to touch, so the first check proves
    // that nothing starts by itself.
    mover->setPosition({0, 0, 40});
    mover->addComponent<platform::BoxCollider>();
    app->runFrames(3);
    EXPECT_EQ(CamTransitionHandler::I().currentVirtualCam.get(), rig.a.get());
    mover->setPosition({0, 0, 50});
    // The overlap is noticed in a physics step and not by setPosition, so frames have to pass.
    app->runFrames(2);
    EXPECT_EQ(CamTransitionHandler::I().currentVirtualCam.get(), rig.b.get());
    // The time set on the trigger reaches the brain, which shows that the volume's own settings
    // are used.
    EXPECT_FLOAT_EQ(rig.brain->defaultBlendTime(), 0.25f);
}

// --- shake ---

class CameraShakeTest : public CameraTransitionTest {
  protected:
    // This replaces the parent's empty set-up, so each shake test starts in virtual mode. The test
    // camera is the one ShakeWithInspectorValues shakes.
    void SetUp() override {
        load(CameraMode::Virtual);
        Ref<SceneObject> s = platform::scenes().createObject("VirtualCamShakeHandler");
        s->addComponent<VirtualCamShakeHandler>().SetTestCam(rig.a);
    }
    VirtualCamShakeHandler& shake() { return VirtualCamShakeHandler::I(); }
    // Valid from the first shake on: before that there is no noise to read, and the pointer is
    // null.
    float amplitude() { return shake().CameraNoiseInUse()->amplitudeGain(); }
};

TEST_F(CameraShakeTest, DefaultsHoldTheAmplitudeThenFadeItLinearlyAndKeepTheFrequency) {
    // The camera has no noise yet. The first shake adds one with a warning, and its amplitude
    // stays 0 until the next frame drives it.
    shake().ShakeWithInspectorValues();
    ASSERT_NE(shake().CameraNoiseInUse(), nullptr);
    EXPECT_TRUE(warned("had no noise profile"));
    EXPECT_FLOAT_EQ(amplitude(), 0.0f) << "a new noise starts still";
    std::vector<float> amps;
    for (int i = 0; i < 40; ++i) {
        app->step();
        amps.push_back(amplitude());
        // The fade works on the amplitude alone; a changing frequency would make the shake stutter
        // on its way out.
        EXPECT_FLOAT_EQ(shake().CameraNoiseInUse()->frequencyGain(), 3.0f);
    }
    // 0.5 s at 60 frames: full until 0.15 s are left (frame 21), then down over about 9 frames.
    for (size_t i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(amps[i], 0.5f) << "frame " << i;
    // The 0.15 s of fade are about 9 frames, so each takes 0.5 / 9, about 0.056. Frame 20 sits on
    // the boundary and is left out of both loops, since rounding may put it on either side.
    for (size_t i = 21; i < 29; ++i) {
        EXPECT_LT(amps[i], amps[i - 1]) << "frame " << i;
        EXPECT_NEAR(amps[i - 1] - amps[i], 0.5f / 9.0f, 0.01f) << "linear fade at frame " << i;
    }
    EXPECT_FLOAT_EQ(amps[30], 0.0f);
    EXPECT_FLOAT_EQ(amps[39], 0.0f);
    EXPECT_LE(shake().ShakeTimer(), 0.0f);
    // The same noise is driven next time, with no second warning.
    const auto* noise = shake().CameraNoiseInUse();
    // The first shake's warning is removed, so the check below can find a new one alone.
    app.log().clear();
    shake().ShakeVirtualCamera(rig.b.get());
    EXPECT_EQ(shake().CameraNoiseInUse(), noise);
    EXPECT_FALSE(warned("had no noise profile"));
}

TEST_F(CameraShakeTest, AFadeLongerThanTheShakeIsCutToAQuarterWithOneWarning) {
    // A fade of 0.6 s does not fit into a shake of 0.5 s, so it becomes 0.5 / 4 = 0.125 s.
    shake().ShakeVirtualCamera(rig.a.get(), 0.5f, 0.5f, 3.0f, true, 0.6f);
    app->runFrames(3);
    EXPECT_FLOAT_EQ(shake().FadeOutTime(), 0.125f);
    // Counted by hand, because the log's contains() cannot tell one warning from one in each of
    // the three frames.
    int warnings = 0;
    for (const auto& line : app.log().lines())
        if (line.text.find("'FadeOutTime' can't be larger than 'ShakeTime' ! It has been set to "
                           "1/4 of shakeTime.") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(CameraShakeTest, WithoutFadeTheAmplitudeDropsAtOnceWhenTheTimeIsUp) {
    shake().ShakeVirtualCamera(rig.a.get(), 0.8f, 0.25f, 2.0f, false, 0.1f);
    // 0.25 s are 15 frames. The amplitude is full through 14, the last is left to rounding, and
    // after 16 it must be zero.
    for (int i = 0; i < 14; ++i) {
        app->step();
        EXPECT_FLOAT_EQ(amplitude(), 0.8f) << "frame " << i;
    }
    app->runFrames(2);
    EXPECT_FLOAT_EQ(amplitude(), 0.0f);
    // The frequency stays as it was set; with an amplitude of 0 it has no visible effect.
    EXPECT_FLOAT_EQ(shake().CameraNoiseInUse()->frequencyGain(), 2.0f);
}

TEST_F(CameraShakeTest, ANewShakeDuringAFadeFadesFasterFromWhereTheOldOneStopped) {
    shake().ShakeVirtualCamera(rig.a.get(), 0.5f, 0.5f, 3.0f, true, 0.15f);
    // The fade begins after 0.35 s, or 21 frames, so 25 frames are about four into it.
    app->runFrames(25);  // inside the fade
    const float carried = shake().FadeInterpolator();
    ASSERT_GT(carried, 0.0f);
    shake().ShakeVirtualCamera(rig.a.get(), 0.5f, 0.5f, 3.0f, true, 0.15f);
    // Starting a shake does not reset the fade's progress, so the next fade goes on from this
    // value.
    EXPECT_FLOAT_EQ(shake().FadeInterpolator(), carried);
    int fadeFrames = 0;
    // The new shake's full-strength part, again 21 frames, so the loop below counts the fade
    // alone.
    app->runFrames(21);
    // The limit of 40 keeps a timer that never runs out from hanging the test. A whole fade would
    // take about 9 frames; one begun part-way must need fewer than 8.
    while (shake().ShakeTimer() > 0.0f && fadeFrames < 40) {
        app->step();
        ++fadeFrames;
    }
    EXPECT_LT(fadeFrames, 8) << "the second fade starts part-way";
}

TEST_F(CameraShakeTest, AShakeWithoutACameraWarns) {
    shake().ShakeVirtualCamera(nullptr);
    EXPECT_TRUE(warned("There is no virtual cam to shake! Please assign it."));
    // The call stops at the warning, before any noise is looked up or created.
    EXPECT_EQ(shake().CameraNoiseInUse(), nullptr);
}

}  // namespace
