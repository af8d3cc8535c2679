// The small scene behaviours: turning, hiding on a press, the score label, the collision relay
// and the list helpers.
#include <gtest/gtest.h>

#include "engine/InputState.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "presentation/CollidableObject.h"
#include "presentation/ListHelper.h"
#include "presentation/RotatingMenuAsset.h"
#include "presentation/Score.h"
#include "presentation/SetActiveFalseOnGlobalMouseClick.h"
#include "support/TestEngine.h"

namespace {

using platform::Ref;
using platform::SceneObject;

// Gives each test a loaded scene with nothing added to it. No frame is run here, so a test can
// finish wiring its components before it steps the engine.
class SmallBehavioursTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.addScene(0, "Small");
        app.loadScene(0);
    }
    Ref<SceneObject> make(const std::string& name) { return platform::scenes().createObject(name); }
    kktest::TestEngine app;
};

TEST_F(SmallBehavioursTest, RotatingMenuAssetTurnsTwentyDegreesASecondAndStopsWithTime) {
    Ref<SceneObject> o = make("Spinner");
    o->addComponent<RotatingMenuAsset>();
    app->runFrames(60);
    const float z = o->localEulerAngles().z;
    // An angle may be reported between 0 and 360, where a turn of -20 reads as 340; 340 - 360
    // brings it back to -20 before the comparison.
    EXPECT_NEAR(z > 180.0f ? z - 360.0f : z, -20.0f, 0.05f);
    platform::time().setTimeScale(0.0f);
    const glm::quat before = o->localRotation();
    app->runFrames(30);
    // Exact equality is meant: with the time scale at 0, thirty more frames must not change the
    // rotation even by a rounding error.
    EXPECT_EQ(o->localRotation(), before);
}

TEST_F(SmallBehavioursTest, HideOnPressGoesAtTheFirstPressAnywhere) {
    Ref<SceneObject> hint = make("TapToPlay");
    hint->addComponent<SetActiveFalseOnGlobalMouseClick>();
    app->runFrames(5);
    EXPECT_TRUE(hint->activeSelf());
    // The hint was given no position or size, so a press at an arbitrary point shows that the
    // place does not matter.
    app->input().pressPointer({3.0f, 900.0f});
    app->step();
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(SmallBehavioursTest, ScoreShowsDollarAndTheCounterWithoutBounds) {
    Ref<SceneObject> o = make("Score");
    auto& label = o->addComponent<platform::Label>();
    auto& score = o->addComponent<Score>();
    // The label is connected before the first step, because the starting text "$0" is expected
    // right after it.
    score.scoreText = label.ref<platform::Label>();
    app->step();
    EXPECT_EQ(label.text(), "$0");
    EXPECT_EQ(score.IncreaseScore(15), 15);
    // Both calls return the new total: 0 + 15 = 15, then 15 - 20 = -5. Nothing stops it at zero,
    // and the minus sign lands after the dollar sign.
    EXPECT_EQ(score.DecreaseScore(20), -5);
    EXPECT_EQ(label.text(), "$-5");
}

TEST_F(SmallBehavioursTest, CollidableObjectRelaysTriggersAndCollisions) {
    struct Case {
        bool isCollision;
        bool clearedAtTheEnd;
    };
    // Runs the same approach and retreat twice, once with the relay as a trigger and once as a
    // solid body. Only the matching event may fire.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.isCollision ? "solid" : "trigger");
        Ref<SceneObject> relayObj = make("Relay");
        relayObj->setPosition({0, 0, 0});
        relayObj->addComponent<platform::BoxCollider>();
        auto& relay = relayObj->addComponent<CollidableObject>();
        relay.SetIsCollision(c.isCollision);
        int triggers = 0, collisions = 0;
        relay.FunctionOnTriggerEnter.addListener([&] { ++triggers; });
        relay.FunctionOnCollisionEnter.addListener([&] { ++collisions; });
        Ref<SceneObject> other = make("Other");
        // Starts 30 units away, so that no contact is counted before the relay has had its first
        // frames.
        other->setPosition({0, 0, 30});
        other->addComponent<platform::BoxCollider>();
        app->runFrames(2);
        EXPECT_EQ(relayObj->getComponent<platform::BoxCollider>()->isTrigger(), !c.isCollision);
        other->setPosition({0, 0, 0.2f});
        app->runFrames(2);
        // The boxes overlap for two frames, yet the count is 1: the event marks the entry and does
        // not repeat while the contact lasts.
        EXPECT_EQ(triggers, c.isCollision ? 0 : 1);
        EXPECT_EQ(collisions, c.isCollision ? 1 : 0);
        EXPECT_EQ(relay.CollidedObject.get(), other.get());
        other->setPosition({0, 0, 30});
        app->runFrames(2);
        EXPECT_EQ(relay.CollidedObject.get() == nullptr, c.clearedAtTheEnd)
            << "a trigger forgets what left it; a collision keeps the last object";
        // The listeners hold references to this pass's counters, so the relay is destroyed before
        // they go out of scope. The frame after it also clears the place for the next pass, which
        // puts its objects at the same positions.
        platform::scenes().destroy(*relayObj);
        platform::scenes().destroy(*other);
        app->step();
    }
}

TEST_F(SmallBehavioursTest, ListHelpersAddOnceRemoveFirstAndWarnOnABadIndex) {
    std::vector<int> list{1, 2, 2};
    ListHelper::AddToList(2, list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 2}));
    ListHelper::AddToList(3, list);
    // The list is {1, 2, 2, 3} here; only the first 2 goes, leaving {1, 2, 3}. The 9 below is not
    // in the list and changes nothing.
    ListHelper::RemoveFromList(2, list);
    ListHelper::RemoveFromList(9, list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));

    std::vector<Ref<SceneObject>> objects{make("A"), make("B"), make("C")};
    ListHelper::EnableGameObjWithIndex(1, objects);
    EXPECT_FALSE(objects[0]->activeSelf());
    EXPECT_TRUE(objects[1]->activeSelf());
    for (int bad : {3, -1}) {
        SCOPED_TRACE(bad);
        // Three objects make 0 to 2 valid. A bad index still switches all of them off, including
        // B, which the call above had left on, and then warns with the index in the text.
        ListHelper::EnableGameObjWithIndex(bad, objects);
        for (const auto& o : objects) EXPECT_FALSE(o->activeSelf());
        EXPECT_TRUE(
            app.log().contains(platform::LogLevel::Warning,
                               "There is no item on given index => '" + std::to_string(bad) + "'"));
    }
}

}  // namespace
