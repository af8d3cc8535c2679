/*
 * Plays a panel's turn-on and turn-off animations through simulated time and checks phase, scale,
 * alpha, position and active state at chosen moments. The fixture builds a scene with one inactive
 * panel; tests set the transition's public fields first, then show the panel, because showing is
 * what puts it at its turn-on start. From there they alternate Show, Hide or direct transition
 * calls with stretches of simulated seconds. One test stands apart and needs no scene: it reads
 * panel JSON with transition settings removed and compares the result with a default-constructed
 * component.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/EngineLog.h"
#include "flow/LevelPanelsContent.h"
#include "foundation/ContentFile.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "support/TestEngine.h"
#include "ui/UIObjectTransition.h"
#include "ui/ViewBase.h"
#include "ui/ViewManager.h"

namespace {

using Phase = UIObjectTransition::Phase;

// A view with no behaviour of its own, so what the tests observe comes from ViewBase and the
// transition beside it.
class Panel : public platform::Cloneable<Panel, Kestrune::UIViewManager::ViewBase> {};

// A 300 x 200 panel at the centre of a 1080 x 1920 screen, on a canvas of one pixel per unit,
// with a transition the test sets up before the panel is first shown.
class UIObjectTransitionTest : public ::testing::Test {
  protected:
    // The scene callback is what fills `transition` and `panel`, so both stay null until the scene
    // has been loaded at the end of this method.
    void SetUp() override {
        app.addScene(0, "Transitions", [this] {
            auto canvasObj = platform::scenes().createObject("Canvas");
            canvasObj->addComponent<platform::RectTransform>();
            auto& canvas = canvasObj->addComponent<platform::Canvas>();
            canvas.setScaleMode(platform::CanvasScaleMode::ConstantPixelSize);
            auto o = platform::scenes().createObject("Panel");
            o->setParent(canvasObj.get(), false);
            auto& rect = o->addComponent<platform::RectTransform>();
            rect.setSizeDelta({300.0f, 200.0f});
            // Made inactive before the transition is added, so that enabling waits for show() and
            // a test can still change the fields the turn-on reads.
            o->setActive(false);
            transition = &o->addComponent<UIObjectTransition>();
            panel = &o->addComponent<Panel>();
        });
        // The size is set before the scene loads because slide distances are measured from it: a
        // 300 wide panel entering from the left starts 1080 + 300 = 1380 units from home.
        app->screen().resize(1080, 1920);
        app.loadScene(0);
        app->step();
    }
    // Adds the Image that a fade needs and alpha() reads, once only, so a test may call this
    // repeatedly on the same panel. Passing false leaves the panel without one, for the
    // missing-image case.
    void show(bool withImage = true) {
        if (withImage && !panel->object().getComponent<platform::Image>())
            panel->object().addComponent<platform::Image>();
        panel->Show();
    }
    void seconds(double s) { app->runSeconds(s); }
    float scale() const { return panel->object().localScale().x; }
    // Dereferences the Image unchecked, so call it only after show() has added one.
    float alpha() const { return panel->object().getComponent<platform::Image>()->alpha(); }
    glm::vec2 anchored() const {
        return panel->object().getComponent<platform::RectTransform>()->anchoredPosition();
    }
    // Compares whole lines, not fragments, so a changed wording of the message makes the test
    // fail.
    bool logged(const std::string& text) {
        for (const auto& l : app.log().lines())
            if (l.text == text) return true;
        return false;
    }

    kktest::TestEngine app;
    // Non-owning pointers to components of the scene's objects; valid only while the scene in
    // `app` lives.
    UIObjectTransition* transition = nullptr;
    Panel* panel = nullptr;
};

// The checks fall at 0.95 s (still waiting, scale 0), 1.25 s (about halfway through the growth)
// and 1.55 s (just past the 1.0 + 0.5 s total).
TEST_F(UIObjectTransitionTest, DefaultsWaitASecondThenGrowInHalfASecond) {
    transition->turnOnAtStart = true;
    show();
    EXPECT_EQ(transition->CurrentPhase(), Phase::WaitingToTurnOn);
    seconds(0.95);
    EXPECT_EQ(scale(), 0.0f);
    seconds(0.3);
    EXPECT_EQ(transition->CurrentPhase(), Phase::TurningOn);
    EXPECT_GT(scale(), 0.0f);
    EXPECT_LT(scale(), 1.0f);
    seconds(0.3);
    EXPECT_EQ(transition->CurrentPhase(), Phase::On);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

// Without turnOnAtStart, enabling leaves the element at its turn-on start; a panel the game
// asks to show still comes in, at once.
TEST_F(UIObjectTransitionTest, APanelShownWithoutTurnOnAtStartComesInAtOnce) {
    show();
    EXPECT_EQ(transition->CurrentPhase(), Phase::TurningOn);
    // 0.6 s is less than the default one-second delay, so reaching On by now proves that Show
    // skipped the delay.
    seconds(0.6);
    EXPECT_EQ(transition->CurrentPhase(), Phase::On);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    panel->Show();  // already on screen: nothing replays
    EXPECT_EQ(transition->CurrentPhase(), Phase::On);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

// A transition the level panels' file leaves out, wholly or field by field, is the component's
// own: no turn-on when enabled, a delay of a second, scale in and out.
TEST(LevelPanelsTransitions, OmittedFieldsKeepTheTransitionsDefaults) {
    std::ifstream in(std::filesystem::path(KK_SOURCE_CONTENT_DIR) / "level_panels.json");
    nlohmann::json root = nlohmann::json::parse(in);
    // The two ways of leaving settings out: winPanel keeps an empty transition object, while
    // gesturePanel loses the key altogether. Both must read as the defaults.
    root["winPanel"]["transition"] = nlohmann::json::object();
    root["gesturePanel"].erase("transition");
    const Kestrune::Core::ContentFile file("level_panels.json", root);
    const LevelPanelsContent content = LevelPanelsContent::Read(file.root());
    for (const LevelPanelsContent::PanelLook* look : {&content.winPanel, &content.gesturePanel}) {
        const UIObjectTransition defaults;
        UIObjectTransition t;
        // Starts from the opposite value, so the check passes only if ApplyTo really writes the
        // field instead of leaving it alone.
        t.turnOnAtStart = !defaults.turnOnAtStart;
        look->transition.ApplyTo(t);
        // These literals pin the defaults themselves; the comparisons with `defaults` alone would
        // still pass if a default changed in the component and in the reader together.
        EXPECT_FALSE(t.turnOnAtStart);
        EXPECT_FLOAT_EQ(t.turnOnDelayTime, 1.0f);
        EXPECT_EQ(t.turnOffTransition, TransitionType::Scale);
        EXPECT_EQ(t.turnOnAtStart, defaults.turnOnAtStart);
        EXPECT_EQ(t.turnOnDelayTime, defaults.turnOnDelayTime);
        EXPECT_EQ(t.animEase, defaults.animEase);
        EXPECT_EQ(t.useCustomAnimCurve, defaults.useCustomAnimCurve);
        EXPECT_EQ(t.turnOnTransition, defaults.turnOnTransition);
        EXPECT_EQ(t.turnOnScaleValue, defaults.turnOnScaleValue);
        EXPECT_EQ(t.slideInFrom, defaults.slideInFrom);
        EXPECT_EQ(t.turnOnFadeValue, defaults.turnOnFadeValue);
        EXPECT_EQ(t.turnOnDuration, defaults.turnOnDuration);
        EXPECT_EQ(t.turnOffTransition, defaults.turnOffTransition);
        EXPECT_EQ(t.slideOutTo, defaults.slideOutTo);
        EXPECT_EQ(t.turnOffDuration, defaults.turnOffDuration);
    }
}

// Deactivates the object directly instead of calling Hide, so the pending turn-on has to be
// dropped without a turn-off being requested. The two further seconds outlast the whole delay and
// growth, which would have ended at 1.5 s.
TEST_F(UIObjectTransitionTest, AShowHiddenWithinItsDelayNeverComesBack) {
    transition->turnOnAtStart = true;
    transition->turnOffTransition = TransitionType::Slide;
    show();
    seconds(0.3);
    panel->object().setActive(false);  // hidden before the turn-on's delay ran out
    seconds(2.0);
    EXPECT_FALSE(panel->object().activeSelf());
    EXPECT_EQ(scale(), 0.0f);
}

// Hide arrives 0.3 s into the one-second delay. By 2.3 s an uncancelled turn-on would have
// finished at scale 1, so scale 0 and Off show that it was dropped.
TEST_F(UIObjectTransitionTest, ATurnOffCancelsAPendingTurnOn) {
    transition->turnOnAtStart = true;
    show();
    seconds(0.3);
    panel->Hide();
    seconds(2.0);
    EXPECT_EQ(transition->CurrentPhase(), Phase::Off);
    EXPECT_EQ(scale(), 0.0f);
}

// Being active does not mean being visible here, so Show must still play the turn-on for a panel
// that has shrunk out, unlike one in phase On, where it replays nothing.
TEST_F(UIObjectTransitionTest, APanelShrunkOutPlaysItsTurnOnWhenShownAgain) {
    transition->turnOnAtStart = true;
    transition->turnOnDelayTime = 0.0f;
    show();
    seconds(1.0);
    panel->Hide();
    seconds(1.0);
    ASSERT_TRUE(panel->object().activeSelf());  // a shrink leaves it active at scale 0
    ASSERT_EQ(scale(), 0.0f);
    panel->Show();
    seconds(1.0);
    EXPECT_EQ(transition->CurrentPhase(), Phase::On);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

// Whatever turn-off ran before, and however far it got, the next turn-on ends with the
// element at its resting place: at home, at its full scale and its own alpha.
TEST_F(UIObjectTransitionTest, ATurnOnAlwaysEndsAtTheRestingPlace) {
    // All 3 x 3 pairings of turn-off and turn-on run with both timings, 18 rounds on one panel, so
    // anything a round leaves behind can also upset the next.
    const TransitionType kinds[] = {TransitionType::Scale, TransitionType::Fade,
                                    TransitionType::Slide};
    const double offFor[] = {1.0, 0.2};  // the turn-off ran its course / was cut short
    for (TransitionType off : kinds)
        for (TransitionType on : kinds)
            for (double hiddenFor : offFor) {
                SCOPED_TRACE(testing::Message()
                             << "off " << static_cast<int>(off) << ", on " << static_cast<int>(on)
                             << ", shown again after " << hiddenFor);
                // The previous round ends with the panel On, and showing it in that state replays
                // nothing. Deactivating it first makes show() a fresh turn-on with the kinds set
                // below.
                panel->object().setActive(false);
                transition->turnOnAtStart = true;
                transition->turnOnDelayTime = 0.0f;
                transition->turnOnTransition = on;
                transition->turnOffTransition = off;
                // Entering from above and leaving downwards gives the two slides different
                // offsets, so a leftover from either would show up in anchored().
                transition->slideInFrom = SlideDirection::Up;
                transition->slideOutTo = SlideDirection::Down;
                show();
                seconds(1.0);
                ASSERT_EQ(transition->CurrentPhase(), Phase::On);
                panel->Hide();
                seconds(hiddenFor);
                // After the 0.2 s wait this interrupts a turn-off that is still under way, so the
                // turn-on must aim for the resting values and not for whatever values it finds.
                panel->Show();
                seconds(1.0);
                EXPECT_TRUE(panel->object().activeSelf());
                EXPECT_EQ(transition->CurrentPhase(), Phase::On);
                EXPECT_EQ(anchored(), glm::vec2(0.0f));
                EXPECT_FLOAT_EQ(scale(), 1.0f);
                EXPECT_FLOAT_EQ(alpha(), 1.0f);
            }
}

// The durations are set far apart to tell which one is used. The shrink is done within 0.25 s,
// which fits turnOnDuration (0.2) and not turnOffDuration (2.0). The fade-out is still visible
// after 1.0 s and gone by 2.1 s, which fits turnOffDuration.
TEST_F(UIObjectTransitionTest, TheShrinkTakesTheTurnOnDurationTheFadeOutItsOwn) {
    transition->turnOnDuration = 0.2f;
    transition->turnOffDuration = 2.0f;
    show();
    transition->TurnOnTransition();
    seconds(0.3);
    transition->TurnOffTransition();
    seconds(0.25);
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_EQ(transition->CurrentPhase(), Phase::Off);

    transition->turnOnTransition = TransitionType::Fade;
    transition->turnOffTransition = TransitionType::Fade;
    transition->ReplayTurnOn();
    seconds(0.3);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    transition->TurnOffTransition();
    seconds(1.0);
    EXPECT_GT(alpha(), 0.0f);
    seconds(1.1);
    EXPECT_EQ(alpha(), 0.0f);
    // A finished fade, like a shrink, leaves the object active; a finished slide deactivates it.
    EXPECT_TRUE(panel->object().activeSelf());
}

// Scale 1 shows that the failed fade did not fall back to the scale turn-on, which would have
// started from 0.
TEST_F(UIObjectTransitionTest, AFadeWithoutAnImageWarnsAndKeepsTheScale) {
    transition->turnOnTransition = TransitionType::Fade;
    show(false);
    transition->TurnOnTransition();
    EXPECT_TRUE(logged("If you want to fade this object, you need to add image component on it!"));
    EXPECT_EQ(panel->object().localScale(), glm::vec3(1.0f));
}

TEST_F(UIObjectTransitionTest, SlidesStartAndEndJustBeyondTheScreenEdge) {
    transition->turnOnTransition = TransitionType::Slide;
    transition->slideInFrom = SlideDirection::Left;
    transition->turnOffTransition = TransitionType::Slide;
    transition->slideOutTo = SlideDirection::Down;
    show();
    // 300 wide on a 1080 wide screen: one screen plus its own width to the left.
    EXPECT_FLOAT_EQ(anchored().x, -1380.0f);
    // In world terms home is x = 540, the middle of the 1080 wide screen, so the start lies at 540
    // - 1380 = -840.
    EXPECT_FLOAT_EQ(panel->object().position().x, 540.0f - 1380.0f);
    transition->TurnOnTransition();
    seconds(0.6);
    EXPECT_EQ(anchored(), glm::vec2(0.0f));
    transition->TurnOffTransition();
    seconds(0.25);
    EXPECT_LT(anchored().y, 0.0f);
    seconds(0.35);
    EXPECT_FALSE(panel->object().activeSelf());
    EXPECT_FLOAT_EQ(anchored().x, -1380.0f);  // parked at the slide-in start
    EXPECT_FLOAT_EQ(anchored().y, 0.0f);
}

// The start point is worked out anew at each showing, not kept from the first: 200 + 1920 = 2120
// above home, then 200 + 1280 = 1480 once the screen has shrunk.
TEST_F(UIObjectTransitionTest, SlidePointsFollowTheScreenWhenItIsResized) {
    transition->turnOnTransition = TransitionType::Slide;
    transition->slideInFrom = SlideDirection::Up;
    show();
    EXPECT_FLOAT_EQ(anchored().y, 200.0f + 1920.0f);
    panel->object().setActive(false);
    app->screen().resize(720, 1280);
    panel->Show();
    EXPECT_FLOAT_EQ(anchored().y, 200.0f + 1280.0f);
}

// With no point to start from, the panel is left at home, where it can be seen, and the log names
// the field to assign.
TEST_F(UIObjectTransitionTest, ACustomSlideWithoutAPointWarnsAndStaysHome) {
    transition->turnOnTransition = TransitionType::Slide;
    transition->slideInFrom = SlideDirection::Custom;
    show();
    EXPECT_TRUE(logged("Assign a 'customSlideInPoint' to use custom slide mode !"));
    EXPECT_EQ(anchored(), glm::vec2(0.0f));
}

}  // namespace
