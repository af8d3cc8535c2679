/*
 * Drives the tween service through a test engine in frames of 1/60 s, so that durations turn into
 * whole frame counts and landings can be checked to the exact frame. A fixture gives every
 * engine-based test a fresh scene holding one object; a test starts tweens on it, steps frames,
 * then reads back transforms, colours, handles and callback counters. The pure ease functions are
 * checked without an engine. Values in mid-flight are compared with a tolerance, while final
 * values are mostly compared exactly, because a finished tween has to write its target and not a
 * rounded neighbour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Easing.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/Tweens.h"
#include "platform/Widgets.h"
#include "support/TestEngine.h"

namespace {

using platform::Ease;
using platform::SceneObject;
using platform::Tween;

platform::Tweens& tw() {
    return platform::tweens();
}
using kktest::frameNow;

class TweenTest : public ::testing::Test {
  protected:
    // The scene must be loaded before the object is created, so that the object has a scene to
    // live in. GoogleTest builds a new fixture for each test, so no tween or object carries over
    // from one test to the next.
    void SetUp() override {
        app.addScene(0, "Tweens");
        app.loadScene(0);
        ref = platform::scenes().createObject("key");
        obj = ref.get();
    }
    engine::Engine& engine() { return app.engine(); }
    bool loggedError(const std::string& fragment) {
        return engine().local().log().contains(platform::LogLevel::Error, fragment);
    }

    // Declared first and therefore destroyed last: the reference below is released while the
    // engine still exists. Keep this order.
    kktest::TestEngine app;
    platform::Ref<SceneObject> ref;
    SceneObject* obj = nullptr;
};

// ---- landing exactly on the target ----

struct LandingCase {
    const char* name;
    // The duration comes from the test body, so all cases share the same frame arithmetic.
    std::function<Tween(SceneObject&, float duration)> start;
    std::function<glm::vec3(const SceneObject&)> read;
    // Compared with exact equality. It must differ from the value one frame before the end, or the
    // check at frame 29 fails.
    glm::vec3 expected;
};

class TweenLandingTest : public TweenTest, public ::testing::WithParamInterface<LandingCase> {};

// Brackets the landing from both sides: 0.5 s is 30 frames, so after 29 the tween must still be
// active and off target, and one more step must land it, fire the callback once and end it.
TEST_P(TweenLandingTest, ReachesItsTargetExactlyWhenTheDurationHasPassed) {
    const LandingCase& c = GetParam();
    // These start values are chosen to differ from the targets of the cases. The punch is the
    // exception: it ends on the scale of 2 set here, so its check at frame 29 relies on the swing
    // still being off rest.
    obj->setLocalPosition({1, 2, 3});
    obj->setLocalScale({2, 2, 2});
    obj->setLocalEulerAngles({0, 30, 0});
    int completions = 0;
    Tween t = c.start(*obj, 0.5f).onComplete([&] { ++completions; });
    engine().runFrames(29);
    EXPECT_NE(c.read(*obj), c.expected);
    EXPECT_TRUE(t.isActive());
    EXPECT_TRUE(tw().isTweening(*obj));
    EXPECT_EQ(completions, 0);
    engine().step();  // 30 frames of 1/60 s
    EXPECT_EQ(c.read(*obj), c.expected);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(tw().isTweening(*obj));
    // Extra frames show that an ended tween neither writes again nor repeats its callback.
    engine().runFrames(3);
    EXPECT_EQ(c.read(*obj), c.expected);
    EXPECT_EQ(completions, 1);
}

// Gives a rotation as degrees so it fits the shared vec3 comparison. The identity converts to
// exact zeros, which lets the rotation case use exact equality; glm returns the y angle only
// between -90 and 90, so a larger yaw would come back in another form.
glm::vec3 eulerOf(glm::quat q) {
    return glm::degrees(glm::eulerAngles(q));
}

// The name of each case becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenLandingTest,
    ::testing::Values(LandingCase{"Move",
                                  [](SceneObject& o, float d) {
                                      return tw().move(o, {4, 5, 6}, d);
                                  },
                                  [](const SceneObject& o) { return o.position(); },
                                  {4, 5, 6}},
                      LandingCase{"LocalMove",
                                  [](SceneObject& o, float d) {
                                      return tw().localMove(o, {0, 0, 0}, d);
                                  },
                                  [](const SceneObject& o) { return o.localPosition(); },
                                  {0, 0, 0}},
                      LandingCase{"LocalJump",
                                  [](SceneObject& o, float d) {
                                      return tw().localJump(o, {0, 1.5f, 0}, 1.5f, 1, d);
                                  },
                                  [](const SceneObject& o) { return o.localPosition(); },
                                  {0, 1.5f, 0}},
                      LandingCase{"Scale",
                                  [](SceneObject& o, float d) { return tw().scale(o, 0.5f, d); },
                                  [](const SceneObject& o) { return o.localScale(); },
                                  {0.5f, 0.5f, 0.5f}},
                      LandingCase{"PunchScaleReturnsToStart",
                                  [](SceneObject& o, float d) {
                                      return tw().punchScale(o, {0.25f, 0.25f, 0.25f}, d, 10, 1);
                                  },
                                  [](const SceneObject& o) { return o.localScale(); },
                                  {2, 2, 2}},
                      LandingCase{"LocalRotate",
                                  [](SceneObject& o, float d) {
                                      return tw().localRotate(o, {0, 0, 0}, d);
                                  },
                                  [](const SceneObject& o) { return eulerOf(o.localRotation()); },
                                  {0, 0, 0}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Shows that the target stays a world position while the parent moves. A local target worked out
// once at the start, with the parent at x = 10, would be x = -9 and would end at world x = 11
// after the parent went to 20. The 5 + 10 frames make up the full 0.25 s.
TEST_F(TweenTest, WorldMoveLandsOnTheWorldTargetUnderAMovedParent) {
    auto parent = platform::scenes().createObject("parent");
    parent->setLocalPosition({10, 0, 0});
    obj->setParent(parent.get());
    tw().move(*obj, {1, 1, 1}, 0.25f).setEase(Ease::Linear);
    engine().runFrames(5);
    parent->setLocalPosition({20, 0, 0});
    engine().runFrames(10);
    EXPECT_NEAR(glm::distance(obj->position(), glm::vec3(1, 1, 1)), 0.0f, 1e-5f);
}

// ---- eases ----

struct EaseCase {
    Ease ease;
    // Progress through the tween, from 0 to 1.
    float t;
    float expected;
};

TEST(Easing, KnownValues) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(engine::ease(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease);
}

// Walks the numeric range of the enum, so an ease added outside Linear to InOutBounce would not be
// covered. The end values are compared exactly because a tween's start and landing depend on them.
TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_EQ(engine::ease(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_EQ(engine::ease(static_cast<Ease>(e), 1.0f), 1.0f) << e;
    }
}

TEST(Easing, BackAndElasticOvershoot) {
    EXPECT_GT(engine::ease(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_LT(engine::ease(Ease::InBack, 0.2f), 0.0f);
    // The elastic peak is narrow and its position is not assumed, so the curve is scanned in steps
    // of 0.01 and only the highest sample is judged.
    float highest = 0.0f;
    for (float t = 0.0f; t < 1.0f; t += 0.01f)
        highest = std::max(highest, engine::ease(Ease::OutElastic, t));
    EXPECT_GT(highest, 1.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEasesShapeTheValue) {
    // Starts at -1, outside the range 0 to 100, so a setter that was not called cannot pass for a
    // real value.
    float plain = -1.0f, quad = -1.0f, curved = -1.0f;
    tw().value(0, 100, 1.0f, [&](float v) { plain = v; });
    tw().value(0, 100, 1.0f, [&](float v) { quad = v; }).setEase(Ease::InQuad);
    // A custom function replaces the curve. At progress 0.5 it is past its step at 0.4 and returns
    // 1, so the value is already 100 halfway through.
    tw().value(0, 100, 1.0f, [&](float v) { curved = v; }).setEase([](float t) {
        return t < 0.4f ? 0.0f : 1.0f;
    });
    engine().runFrames(30);
    EXPECT_NEAR(plain, 75.0f, 1e-3f);  // OutQuad at one half
    EXPECT_NEAR(quad, 25.0f, 1e-3f);
    EXPECT_NEAR(curved, 100.0f, 1e-3f);
    engine().runFrames(30);
    EXPECT_EQ(plain, 100.0f);
    EXPECT_EQ(curved, 100.0f);
}

// ---- delay and start values ----

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenTheTweenStarts) {
    obj->setLocalPosition({0, 0, 0});
    int done = 0;
    tw().localMove(*obj, {10, 0, 0}, 0.5f).setEase(Ease::Linear).setDelay(0.25f).onComplete([&] {
        ++done;
    });
    engine().runFrames(10);
    EXPECT_TRUE(tw().isTweening(*obj));  // waiting out its delay counts as tweening
    obj->setLocalPosition({4, 0, 0});    // moved before the tween starts: it starts from here
    engine().runFrames(5);               // 0.25 s: starts now, at progress 0
    EXPECT_NEAR(glm::distance(obj->localPosition(), glm::vec3(4, 0, 0)), 0.0f, 1e-5f);
    engine().runFrames(15);
    EXPECT_NEAR(obj->localPosition().x, 7.0f, 1e-4f);
    engine().runFrames(14);
    EXPECT_EQ(done, 0);
    engine().step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(obj->localPosition(), glm::vec3(10, 0, 0));
}

// Even with no duration nothing is written inside the creating call; the value changes when the
// next frame processes the tween.
TEST_F(TweenTest, ZeroDurationLandsInTheNextFrame) {
    tw().localMove(*obj, {3, 0, 0}, 0.0f);
    EXPECT_EQ(obj->localPosition(), glm::vec3(0, 0, 0));
    engine().step();
    EXPECT_EQ(obj->localPosition(), glm::vec3(3, 0, 0));
}

// ---- on-complete ----

// Records its every-frame step, so callback order can be checked against the frame stages.
struct StageRecorder : platform::Component {
    // Must be set before the first frame in which the component updates, since update() uses it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    void update() override { log->push_back("update " + std::to_string(frameNow())); }
};

// The 0.1 s tweens are all due on the sixth frame. The first landing kills the second tween in the
// middle of that frame's pass and starts a new one, which must wait for the next frame although it
// lasts just one. Comparing the whole log checks order, frame numbers and the absence of the
// killed callback together.
TEST_F(TweenTest, OnCompleteRunsAfterTheUpdatesInCreationOrderAndMayChainAndKill) {
    std::vector<std::string> log;
    auto other = platform::scenes().createObject("other");
    auto& rec = platform::scenes().createObject("recorder")->addComponent<StageRecorder>();
    // The recorder holds a pointer to a local vector, so no frame may run after this test body
    // returns.
    rec.log = &log;
    engine().step();  // let the recorder start
    log.clear();
    // Taken after the warm-up step, so it names the frame on which 0.1 s, or 6 frames, has passed.
    const std::string f = std::to_string(frameNow() + 6);
    tw().localMove(*obj, {1, 0, 0}, 0.1f).onComplete([&] {
        log.push_back("first " + std::to_string(frameNow()));
        EXPECT_EQ(tw().kill(*other), 1);  // also due this frame: killed before it lands
        tw().localMove(*obj, {2, 0, 0}, 1.0f / 60.0f).onComplete([&] {
            log.push_back("chained " + std::to_string(frameNow()));
        });
    });
    tw().localMove(*other, {1, 0, 0}, 0.1f).onComplete([&] { log.push_back("killed one"); });
    tw().delayedCall(0.1f, [&] { log.push_back("call " + std::to_string(frameNow())); });
    engine().runFrames(7);
    const std::string g = std::to_string(frameNow());
    std::vector<std::string> expected;
    // Seven frames have run, so this lists the updates of the first six, oldest first. The landing
    // callbacks follow the sixth update, and the seventh frame adds one update and the chained
    // callback.
    for (int i = 5; i >= 0; --i) expected.push_back("update " + std::to_string(frameNow() - 1 - i));
    expected.push_back("first " + f);
    expected.push_back("call " + f);
    expected.push_back("update " + g);
    expected.push_back("chained " + g);
    EXPECT_EQ(log, expected);
    EXPECT_NE(other->localPosition(), glm::vec3(1, 0, 0));
}

// Both calls fall due on frame 3 and the throwing one was created first, so the second can only
// fire if the exception is caught for each callback and does not end the pass.
TEST_F(TweenTest, OnCompleteThatThrowsIsLoggedAndOtherTweensCarryOn) {
    bool second = false;
    tw().delayedCall(0.05f, [] { throw std::runtime_error("callback broke"); });
    tw().delayedCall(0.05f, [&] { second = true; });
    engine().runFrames(3);
    EXPECT_TRUE(loggedError("callback broke"));
    EXPECT_TRUE(second);
}

// ---- kill and is-tweening ----

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsOnComplete) {
    auto other = platform::scenes().createObject("other");
    int done = 0;
    tw().localMove(*obj, {10, 0, 0}, 1.0f).setEase(Ease::Linear).onComplete([&] { ++done; });
    tw().scale(*obj, 3.0f, 1.0f).onComplete([&] { ++done; });
    tw().localMove(*other, {5, 0, 0}, 1.0f);
    engine().runFrames(30);
    const glm::vec3 where = obj->localPosition();
    const glm::vec3 size = obj->localScale();
    EXPECT_EQ(tw().kill(*obj), 2);
    EXPECT_FALSE(tw().isTweening(*obj));
    EXPECT_TRUE(tw().isTweening(*other));
    engine().runFrames(60);
    EXPECT_EQ(obj->localPosition(), where);
    EXPECT_EQ(obj->localScale(), size);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(other->localPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(tw().kill(*obj), 0);
}

// With true as the second argument the final values and the callback arrive inside the kill call,
// with no frame in between. Both tweens count, but only the move has a callback, so done is 1; the
// later frames show that it does not fire again.
TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsOnCompleteAtOnce) {
    int done = 0;
    tw().localMove(*obj, {10, 0, 0}, 1.0f).onComplete([&] { ++done; });
    tw().scale(*obj, 3.0f, 1.0f).setDelay(5.0f);  // not started yet: completes all the same
    engine().runFrames(10);
    EXPECT_EQ(tw().kill(*obj, true), 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(obj->localPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(obj->localScale(), glm::vec3(3, 3, 3));
    engine().runFrames(60);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, HandleKillAndCallsOnAnEndedHandleAreHarmless) {
    int done = 0;
    Tween t = tw().localMove(*obj, {10, 0, 0}, 1.0f);
    t.onComplete([&] { ++done; });
    engine().runFrames(5);
    t.kill(true);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.isActive());
    // From here on the handle refers to an ended tween: killing it again or chaining setters on it
    // must be accepted without effect.
    t.kill(true);
    t.setEase(Ease::Linear).setDelay(1).onComplete([&] { ++done; });
    // A new tween may reuse the slot; the old handle must not reach it.
    Tween fresh = tw().localMove(*obj, {0, 0, 0}, 1.0f);
    t.kill();
    EXPECT_TRUE(fresh.isActive());
    // A default-constructed handle refers to no tween and reports inactive.
    EXPECT_FALSE(Tween().isActive());
}

// By the time the callback runs, its tween no longer counts as active, so a completing kill finds
// nothing and returns 0. If it still counted, that kill would run the same callback again from
// within itself.
TEST_F(TweenTest, KillingTheTweenThatIsLandingFromItsOwnCallbackIsSafe) {
    int done = 0;
    tw().localMove(*obj, {1, 0, 0}, 0.05f).onComplete([&] {
        ++done;
        EXPECT_FALSE(tw().isTweening(*obj));
        EXPECT_EQ(tw().kill(*obj, true), 0);
    });
    engine().runFrames(5);
    EXPECT_EQ(done, 1);
}

// ---- kinds ----

TEST_F(TweenTest, LocalRotationTakesTheShortestPath) {
    obj->setLocalEulerAngles({0, 350, 0});
    tw().localRotate(*obj, {0, 10, 0}, 1.0f).setEase(Ease::Linear);
    const float expectedYaw[] = {355, 0, 5, 10};  // at quarter steps
    for (float yaw : expectedYaw) {
        engine().runFrames(15);
        const glm::quat want = glm::quat(glm::radians(glm::vec3(0, yaw, 0)));
        // q and -q describe the same rotation, so the sign of the dot product is dropped; a
        // magnitude of 1 means the rotations match.
        EXPECT_NEAR(std::abs(glm::dot(obj->localRotation(), want)), 1.0f, 1e-5f)
            << "expected yaw " << yaw;
    }
}

// The parent's 90 and the local 260 add up to a world yaw of 350. Halfway along the short path to
// 10 the world yaw is 0, which is the identity quaternion; glm takes w first.
TEST_F(TweenTest, WorldRotationTakesTheShortestPathUnderARotatedParent) {
    auto parent = platform::scenes().createObject("parent");
    parent->setLocalEulerAngles({0, 90, 0});
    obj->setParent(parent.get(), false);
    obj->setLocalEulerAngles({0, 260, 0});  // world yaw 350
    tw().rotate(*obj, {0, 10, 0}, 1.0f).setEase(Ease::Linear);
    engine().runFrames(30);
    EXPECT_NEAR(std::abs(glm::dot(obj->rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    engine().runFrames(30);
    EXPECT_NEAR(std::abs(glm::dot(obj->rotation(), glm::quat(glm::radians(glm::vec3(0, 10, 0))))),
                1.0f, 1e-5f);
}

struct PunchCase {
    int vibrato;
    float elasticity;
    // The expected outcome. In these cases an elasticity of 1 swings past the start to the other
    // side, while 0 keeps the scale at or above it.
    bool swingsBelowStart;
};

TEST_F(TweenTest, PunchScaleSwingsAroundTheStartAndReturnsExactly) {
    const PunchCase cases[] = {{1, 0.0f, false}, {10, 1.0f, true}, {10, 0.0f, false}};
    for (const PunchCase& c : cases) {
        // Resets what the previous case left, as the bounds below assume a rest scale of 1.
        obj->setLocalScale({1, 1, 1});
        tw().punchScale(*obj, {0.25f, 0.25f, 0.25f}, 1.0f, c.vibrato, c.elasticity)
            .setEase(Ease::Linear);
        // Both begin at the rest scale, so lowest stays at 1 unless some frame dips below it. The
        // last frame is stepped outside the loop because it must be exactly at rest.
        float lowest = 1.0f, highest = 1.0f;
        for (int i = 0; i < 59; ++i) {
            engine().step();
            lowest = std::min(lowest, obj->localScale().x);
            highest = std::max(highest, obj->localScale().x);
        }
        engine().step();
        EXPECT_EQ(obj->localScale(), glm::vec3(1, 1, 1)) << c.vibrato;
        EXPECT_NEAR(highest, 1.25f, 0.01f) << c.vibrato;
        if (c.swingsBelowStart) {
            // At least one swing must go more than 0.15 below the start, out of a punch of 0.25.
            EXPECT_LT(lowest, 0.85f) << c.vibrato;
        } else {
            EXPECT_GE(lowest, 1.0f) << c.vibrato;
        }
    }
}

struct JumpCase {
    // Signed height of an arc over the straight path; a negative value dips below it.
    float power;
    int jumps;
};

// Separates the hop from the travel. The straight path rises 0.75 over 6 units of x, so at x = 3
// it is at 0.375, and whatever y exceeds that is lift. The extreme lift must match the power, also
// when three hops share the duration.
TEST_F(TweenTest, LocalJumpHopsTheGivenArcsAndEndsOnTheTarget) {
    const JumpCase cases[] = {{1.5f, 1}, {-2.0f, 1}, {1.0f, 3}};
    for (const JumpCase& c : cases) {
        obj->setLocalPosition({0, 0, 0});
        tw().localJump(*obj, {6, 0.75f, 0}, c.power, c.jumps, 1.0f).setEase(Ease::Linear);
        std::vector<float> lift;  // height over the straight path, per frame
        for (int i = 0; i < 60; ++i) {
            engine().step();
            const glm::vec3 p = obj->localPosition();
            lift.push_back(p.y - 0.75f * p.x / 6.0f);
        }
        EXPECT_EQ(obj->localPosition(), glm::vec3(6, 0.75f, 0));
        const float peak = c.power > 0 ? *std::max_element(lift.begin(), lift.end())
                                       : *std::min_element(lift.begin(), lift.end());
        EXPECT_NEAR(peak, c.power, 0.01f * std::abs(c.power));
        // Between two hops the object touches the straight path.
        if (c.jumps == 3) {
            // Three hops in 60 frames take 20 each, and index 19 holds frame 20, where the first
            // hop ends.
            EXPECT_NEAR(lift[19], 0.0f, 1e-4f);
        }
    }
}

// The two fades run in opposite directions over 30 frames. The final colours are compared whole,
// so a change to red, green or blue would fail as well as a wrong alpha.
TEST_F(TweenTest, FadesChangeOnlyTheAlpha) {
    auto& image = obj->addComponent<platform::Image>("dollar", glm::vec4(1, 0.5f, 0.25f, 1));
    auto& label =
        platform::scenes().createObject("label")->addComponent<platform::Label>("COMBO x2");
    label.setColor({0.1f, 0.2f, 0.3f, 0.0f});
    bool done = false;
    tw().fadeImage(image, 0.0f, 0.5f).setEase(Ease::Linear);
    tw().fadeLabel(label, 1.0f, 0.5f).onComplete([&] { done = true; });
    engine().runFrames(15);
    EXPECT_NEAR(image.alpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(tw().isTweening(image));
    EXPECT_FALSE(tw().isTweening(*obj));  // the image is the target, not its object
    engine().runFrames(15);
    EXPECT_EQ(image.color(), glm::vec4(1, 0.5f, 0.25f, 0));
    EXPECT_EQ(label.color(), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_TRUE(done);
}

// ---- delayed calls and time scale ----

TEST_F(TweenTest, DelayedCallsInGameAndRealTime) {
    platform::time().setTimeScale(0.0f);
    long long gameAt = -1, realAt = -1;
    const long long start = frameNow();
    tw().delayedCall(0.1f, [&] { gameAt = frameNow(); });
    tw().delayedCall(
        0.1f, [&] { realAt = frameNow(); }, true);
    tw().localMove(*obj, {1, 0, 0}, 0.1f);
    engine().runFrames(60);
    EXPECT_EQ(realAt, start + 6);
    EXPECT_EQ(gameAt, -1);
    EXPECT_EQ(obj->localPosition(), glm::vec3(0, 0, 0));  // game time stood still
    platform::time().setTimeScale(2.0f);
    engine().runFrames(3);
    EXPECT_EQ(gameAt, start + 63);
    EXPECT_EQ(obj->localPosition(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, DelayedCallLinkedToAnObjectIsDroppedWithIt) {
    struct Panel : platform::Component {};
    auto& panel = obj->addComponent<Panel>();
    bool fired = false;
    // Setting a target ties the call to the component's life. It would be due at frame 30, well
    // within the 40 frames run after the object is destroyed.
    tw().delayedCall(0.5f, [&] { fired = true; }).setTarget(panel);
    EXPECT_TRUE(tw().isTweening(panel));
    platform::scenes().destroy(*obj);
    engine().runFrames(40);
    EXPECT_FALSE(fired);
    EXPECT_EQ(tw().activeCount(), 0);
}

// ---- target lifetime ----

TEST_F(TweenTest, TargetDestroyedMidTweenIsDroppedSilently) {
    bool done = false;
    auto child = platform::scenes().createObject("child");
    child->setParent(obj);
    tw().localMove(*obj, {10, 0, 0}, 0.5f).onComplete([&] { done = true; });
    tw().scale(*child, 2.0f, 0.5f).onComplete([&] { done = true; });
    engine().runFrames(10);
    platform::scenes().destroy(*obj);
    engine().step();  // still tweened this frame; torn down at its end
    EXPECT_FALSE(ref);
    engine().runFrames(40);
    EXPECT_FALSE(done);
    EXPECT_EQ(tw().activeCount(), 0);
}

// 0.05 s is 3 frames, so the setter gets three values: the first already one third of the way,
// with no call for the start value 10, and the last exactly 20. The two extra frames must add
// none.
TEST_F(TweenTest, ValueTweenHandsEveryStepToItsSetter) {
    std::vector<float> seen;
    tw().value(10, 20, 0.05f, [&](float v) { seen.push_back(v); }).setEase(Ease::Linear);
    engine().runFrames(5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 10.0f + 10.0f / 3.0f, 1e-3f);
    EXPECT_EQ(seen.back(), 20.0f);
}

// Removes every third of 200 calls before any frame runs, leaving gaps all through the list, then
// checks that the survivors fire in the right frame and, within a frame, by creation and not by
// due time: call 1, due at 0.01 s, comes before call 7, due at 0 s.
TEST_F(TweenTest, ManyTweensCompactWithoutLosingOrder) {
    std::vector<int> order;
    std::vector<Tween> handles;
    for (int i = 0; i < 200; ++i)
        handles.push_back(tw().delayedCall(0.01f * static_cast<float>(i % 7),
                                           [&order, i] { order.push_back(i); }));
    for (int i = 0; i < 200; i += 3) handles[static_cast<size_t>(i)].kill();
    engine().runFrames(10);
    std::vector<int> expected;
    // Rebuilds the firing order independently: frame by frame, and by index within each frame.
    for (int frame = 1; frame <= 10; ++frame)
        for (int i = 0; i < 200; ++i) {
            if (i % 3 == 0) continue;
            const double due = static_cast<double>(0.01f * static_cast<float>(i % 7));
            // Rounds up to the first frame at or after the due time, and to frame 1 at the
            // earliest. The small slack absorbs float error: 0.05f is slightly above 0.05, so
            // times 60 it would round up to 4 instead of 3.
            const int dueFrame = std::max(1, static_cast<int>(std::ceil((due - 1e-5) * 60.0)));
            if (dueFrame == frame) expected.push_back(i);
        }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(tw().activeCount(), 0);
}

}  // namespace
