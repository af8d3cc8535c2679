/*
 * Checks widget layout, click routing, listeners, sliders and input fields against pixel values
 * worked out by hand. Tests place widgets in canvas units, run a frame so that layout and input
 * take effect, then read screen rectangles, recorded clicks or component values. Pointer and key
 * events are handed to the engine's input first and show their effect after the next step. Buttons
 * made by the fixture append their name to one shared list that grows through a test, so it is
 * compared whole or by its last entry. Pixel coordinates start at the bottom left, with y growing
 * upwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "support/TestEngine.h"

namespace {

using platform::Button;
using platform::Canvas;
using platform::Image;
using platform::InputField;
using platform::Rect;
using platform::RectTransform;
using platform::SceneObject;
using platform::Slider;

// A 1080x1920 reference canvas on a 540x960 screen (scale 0.5).
class WidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.addScene(0, "Widgets");
        app.loadScene(0);
        app->screen().resize(540, 960);
        canvas = makeCanvas("Canvas", 0);
    }

    // Match 0 makes width alone decide the scale: 540 / 1080 = 0.5 on the default screen. The sort
    // order decides which canvas is on top when several overlap. The object handle is dropped
    // here, so the returned pointer relies on the scene keeping the object.
    Canvas* makeCanvas(const std::string& name, int sortOrder) {
        auto& c = platform::scenes().createObject(name)->addComponent<Canvas>();
        c.setReferenceResolution({1080, 1920});
        c.setMatchWidthOrHeight(0.0f);
        c.setSortOrder(sortOrder);
        return &c;
    }
    // Position and size are in canvas units, so on the default screen they come out halved in
    // pixels. The position places the pivot relative to the anchors. A size is the widget's own
    // size where the anchors coincide, and is added to the anchored span where they lie apart.
    RectTransform& widget(const std::string& name, SceneObject& parent, glm::vec2 anchorMin,
                          glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
        auto obj = platform::scenes().createObject(name);
        obj->setParent(&parent, false);
        auto& rt = obj->addComponent<RectTransform>();
        rt.setAnchors(anchorMin, anchorMax);
        rt.setPivot(pivot);
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(pos);
        return rt;
    }
    // A 200x100 (canvas units) button with an image, centred at `pos` from the canvas centre.
    Button& button(const std::string& name, SceneObject& parent, glm::vec2 pos = {0, 0}) {
        auto& rt = widget(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 100});
        rt.object().addComponent<Image>();
        auto& b = rt.object().addComponent<Button>();
        // The name is captured by value because callers pass literals, and the temporary string
        // made from one is gone before any click happens.
        b.onClick.addListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // Press and release both arrive before the one step, so a complete click has to be recognised
    // within a single frame. Tests that need to look at the pressed state send the two halves
    // themselves.
    void tap(glm::vec2 pixel) {
        app->input().pressPointer(pixel);
        app->input().releasePointer(pixel);
        app->step();
    }
    // Gives pixels, ready to pass to the pointer calls. The component's object must carry a
    // RectTransform.
    glm::vec2 centreOf(const platform::Component& c) {
        return c.object().getComponent<RectTransform>()->screenRect().center();
    }

    kktest::TestEngine app;
    Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

// The tolerance of a hundredth of a pixel absorbs float rounding in scaled layouts; the label
// tells which table row failed.
void expectRect(const Rect& r, const Rect& e, const std::string& what) {
    EXPECT_NEAR(r.x, e.x, 1e-2f) << what;
    EXPECT_NEAR(r.y, e.y, 1e-2f) << what;
    EXPECT_NEAR(r.width, e.width, 1e-2f) << what;
    EXPECT_NEAR(r.height, e.height, 1e-2f) << what;
}

// ---- layout ----

struct LayoutCase {
    const char* name;
    int parent;  // -1: the canvas, else index of an earlier case
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect onPhone;      // 540x960: canvas scale 0.5
    Rect onTallPhone;  // 1080x2400: scale 1, canvas 1080x2400
};

// Order matters: a child names its parent by row index, so the parent must come first. Take the
// bottom bar: its anchors span the full 1080 units and the size adds -100, giving 980 units, or
// 490 pixels at scale 0.5. Centred, it starts at 50 units, which is pixel 25. The last row's
// parent is that bar, so its right half starts at 25 + 245 = 270 and is 245 wide.
const LayoutCase kLayout[] = {
    {"top right corner",
     -1,
     {1, 1},
     {1, 1},
     {1, 1},
     {-20, -30},
     {200, 100},
     {430, 895, 100, 50},
     {860, 2270, 200, 100}},
    {"centre",
     -1,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {300, 300},
     {195, 405, 150, 150},
     {390, 1050, 300, 300}},
    {"bottom bar",
     -1,
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 40},
     {-100, 200},
     {25, 20, 490, 100},
     {50, 40, 980, 200}},
    {"full with margins",
     -1,
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -40},
     {10, 10, 520, 940},
     {20, 20, 1040, 2360}},
    {"child in the corner's lower left",
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 10},
     {50, 50},
     {435, 900, 25, 25},
     {870, 2280, 50, 50}},
    {"child filling the bar's right half",
     2,
     {0.5f, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {270, 20, 245, 100},
     {540, 40, 490, 200}},
};

// Builds the whole table once and lays it out on two screens, so the second pass also proves that
// existing widgets follow a resize without being rebuilt.
TEST_F(WidgetsTest, AnchorsResolveOnTwoScreenSizes) {
    std::vector<RectTransform*> made;
    for (const auto& c : kLayout) {
        // Widgets are appended in table order, which is what lets a row index double as an index
        // into the list built so far.
        SceneObject& parent = c.parent < 0 ? canvas->object() : made[c.parent]->object();
        made.push_back(&widget(c.name, parent, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size));
    }
    app->step();
    for (size_t i = 0; i < made.size(); ++i)
        expectRect(made[i]->screenRect(), kLayout[i].onPhone, kLayout[i].name);
    // A widget's world position is its pivot's pixel.
    EXPECT_NEAR(made[1]->object().position().x, 270.0f, 1e-3f);
    EXPECT_NEAR(made[1]->object().position().y, 480.0f, 1e-3f);

    app->screen().resize(1080, 2400);
    app->step();
    for (size_t i = 0; i < made.size(); ++i) {
        expectRect(made[i]->screenRect(), kLayout[i].onTallPhone, kLayout[i].name);
        // A resize moves pixels, not settings: the anchored position must read back as given, even
        // though the rectangle on screen is now a different one.
        EXPECT_NEAR(made[i]->anchoredPosition().x, kLayout[i].pos.x, 1e-3f) << kLayout[i].name;
        EXPECT_NEAR(made[i]->anchoredPosition().y, kLayout[i].pos.y, 1e-3f) << kLayout[i].name;
    }
}

// World positions are read straight off the objects (no layout query), so only the frame's
// own layout pass can have moved them.
TEST_F(WidgetsTest, TheScreenIsLaidOutAgainWhenSomethingItDependsOnChanges) {
    // The bar covers pixels 25 to 515, so its right half runs from 270 to 515 with its centre at
    // 392.5. The child's pivot is its centre, which makes that its world x.
    RectTransform& bar =
        widget("bar", canvas->object(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-100, 200});
    RectTransform& half =
        widget("half", bar.object(), {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    app->step();
    EXPECT_NEAR(half.object().position().x, 392.5f,
                1e-3f);  // centre of the bar's right half, in pixels

    // The counter is compared across idle frames, since a layout that bumped it every frame would
    // still give correct positions and pass the other checks.
    const std::uint64_t settled = RectTransform::layoutVersion();
    app->runFrames(3);
    EXPECT_EQ(RectTransform::layoutVersion(), settled)
        << "a still screen changes nothing a layout depends on";

    // The width drops from 980 to 780 units, or from 490 to 390 pixels. The bar now covers 75 to
    // 465, and the centre of 270 to 465 is 367.5. Only the parent is touched, so the child has to
    // follow it.
    bar.setSizeDelta({-300, 200});  // the bar narrows by 100 pixels on each side
    app->step();
    EXPECT_NEAR(half.object().position().x, 367.5f, 1e-3f);

    // At scale 1 the bar covers pixels 150 to 930; its right half, 540 to 930, has its centre at
    // 735.
    app->screen().resize(1080, 1920);  // twice the pixels: canvas scale 1
    app->step();
    EXPECT_NEAR(half.object().position().x, 735.0f, 1e-3f);
}

// Matching width gives 1080 / 1080 = 1; matching height gives 2400 / 1920 = 1.25, which leaves a
// canvas of 1080 / 1.25 = 864 by 1920 units. No frame runs between a setter and its check, so the
// scale must be up to date as soon as it is asked for.
TEST_F(WidgetsTest, CanvasScaleMatchesWidthOrHeight) {
    app->screen().resize(1080, 2400);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    canvas->setMatchWidthOrHeight(1.0f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
    EXPECT_NEAR(canvas->canvasSize().x, 864.0f, 1e-3f);
    EXPECT_NEAR(canvas->canvasSize().y, 1920.0f, 1e-3f);
    canvas->setScaleMode(platform::CanvasScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(WidgetsTest, MovingAWidgetMovesItsAnchoredPositionAndTemplatesLandWhereTheyArePut) {
    auto& rt = widget("w", canvas->object(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    rt.object().setPosition({200, 300, 0});  // pixels: canvas units (400, 600)
    EXPECT_NEAR(rt.anchoredPosition().x, 400.0f, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, 600.0f, 1e-3f);

    // The copy is placed by world position in pixels, not relative to its parent, although the
    // parent has just been moved. Its 80 units become 40 pixels around the pivot at (120, 340), so
    // the rectangle starts at (100, 320).
    auto tmpl = platform::scenes().createTemplate("dollar");
    tmpl->addComponent<RectTransform>().setSizeDelta({80, 80});
    tmpl->addComponent<Image>("dollar");
    auto copy = platform::scenes().instantiate(*tmpl, glm::vec3(120, 340, 0), glm::quat(1, 0, 0, 0),
                                               &rt.object());
    app->step();
    EXPECT_NEAR(copy->position().x, 120.0f, 1e-3f);
    EXPECT_NEAR(copy->position().y, 340.0f, 1e-3f);
    expectRect(copy->getComponent<RectTransform>()->screenRect(), {100, 320, 40, 40},
               "copy at its place");
}

// ---- clicks ----

struct GateCase {
    // One way to alter a laid-out button or its canvas, and whether clicks should still get
    // through afterwards.
    const char* name;
    std::function<void(Button&, Canvas&)> change;
    bool clicked;
};

class ClickGateTest : public WidgetsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ClickGateTest, ClickReachesListenersOnlyWhenTheButtonCanBeClicked) {
    // The full-size panel stands between canvas and button so that switching off the button's
    // parent is a different case from switching off the canvas.
    SceneObject& panel =
        widget("panel", canvas->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).object();
    Button& b = button("play", panel);
    app->step();
    // No frame follows the change, so the direct click below has to respect it at once.
    GetParam().change(b, *canvas);

    // Both routes must agree: a click requested in code and a real tap at the screen centre, where
    // the button lies. An open gate therefore records the name twice, a closed one not at all.
    const bool viaUi = platform::ui().click(b);
    EXPECT_EQ(viaUi, GetParam().clicked);
    EXPECT_EQ(platform::ui().canClick(b), GetParam().clicked);
    tap({270, 480});
    const std::vector<std::string> expected =
        GetParam().clicked ? std::vector<std::string>{"play", "play"} : std::vector<std::string>{};
    EXPECT_EQ(clicks, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, ClickGateTest,
    ::testing::Values(
        GateCase{"normal", [](Button&, Canvas&) {}, true},
        GateCase{"not_interactable", [](Button& b, Canvas&) { b.setInteractable(false); }, false},
        GateCase{"object_inactive", [](Button& b, Canvas&) { b.object().setActive(false); }, false},
        GateCase{"parent_inactive",
                 [](Button& b, Canvas&) { b.object().parent()->setActive(false); }, false},
        GateCase{"button_disabled", [](Button& b, Canvas&) { b.setEnabled(false); }, false},
        GateCase{"canvas_disabled", [](Button&, Canvas& c) { c.setEnabled(false); }, false},
        GateCase{"canvas_inactive", [](Button&, Canvas& c) { c.object().setActive(false); },
                 false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The button covers pixels 220 to 320 by 455 to 505, and the other one is centred 200 pixels above
// it. Three incomplete gestures come first, and the list must still be empty after them; then a
// valid one is counted once.
TEST_F(WidgetsTest, PressAndReleaseMustBothBeInsideTheSameButton) {
    Button& b = button("play", canvas->object());
    button("other", canvas->object(), {0, 400});
    app->step();
    const glm::vec2 inside = centreOf(b);
    const glm::vec2 outside{20, 20};

    app->input().pressPointer(inside);
    app->step();
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(b.tint(), b.pressedColor());
    app->input().releasePointer(outside);
    app->step();
    EXPECT_FALSE(b.isPressed());

    app->input().pressPointer(outside);
    app->input().releasePointer(inside);
    app->step();

    // Released over a different button, so neither of the two may report a click.
    app->input().pressPointer(inside);
    app->input().releasePointer(
        centreOf(*platform::scenes().findObject("other")->getComponent<Button>()));
    app->step();
    EXPECT_TRUE(clicks.empty());

    // Neither holding for several frames nor a small movement spoils a click: (280, 485) is still
    // inside the button.
    app->input().pressPointer(inside);
    app->runFrames(5);
    app->input().releasePointer(inside + glm::vec2(10, 5));
    app->step();
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

// Stacks buttons at one spot to check the order of precedence: canvas sort order first, then
// sibling order within a canvas. The front canvas starts without a button, so the press falls
// through to the middle one.
TEST_F(WidgetsTest, TopmostWidgetTakesThePress) {
    Canvas* front = makeCanvas("Front", 5);  // created later but sorted on top of another
    Canvas* back = makeCanvas("Back", -1);
    button("back", back->object());
    button("first", canvas->object());
    button("second", canvas->object());  // later sibling draws over the first
    app->step();
    tap({270, 480});
    EXPECT_EQ(clicks, std::vector<std::string>{"second"});

    button("front", front->object());
    app->step();
    tap({270, 480});
    EXPECT_EQ(clicks.back(), "front");

    // A label on a button passes the press to the button it sits on.
    Button& withLabel = button("labelled", front->object(), {0, -500});
    // The label is stretched over the whole button and made a raycast target, so it lies under the
    // pointer itself. The click must then go to the button above it in the hierarchy.
    auto& label = widget("text", withLabel.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                      .object()
                      .addComponent<platform::Label>("Play");
    label.setRaycastTarget(true);
    app->step();
    tap(centreOf(withLabel));
    EXPECT_EQ(clicks.back(), "labelled");
}

// The UI reports that the pointer is over it but does not swallow the press: game code sees the
// pointer down in the same frame. Once the pointer has left for an empty spot, the hit test gives
// null.
TEST_F(WidgetsTest, PointerOverUiIsReportedButTheWorldStillSeesThePress) {
    button("play", canvas->object());
    app->step();
    app->input().pressPointer({270, 480});
    app->step();
    EXPECT_TRUE(platform::ui().isPointerOverUi());
    EXPECT_TRUE(platform::input().pointerDown());
    app->input().releasePointer({270, 480});
    app->input().movePointer({10, 900});
    app->step();
    EXPECT_FALSE(platform::ui().isPointerOverUi());
    EXPECT_EQ(platform::ui().hitTest({10, 900}), nullptr);
}

// The cover is a later sibling and so lies on top. It has no button to hand the press to, yet it
// still blocks the one beneath until it stops being a raycast target.
TEST_F(WidgetsTest, ImageWithoutRaycastTargetLetsPressesThrough) {
    Button& b = button("play", canvas->object());
    auto& cover = widget("cover", canvas->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                      .object()
                      .addComponent<Image>();
    app->step();
    EXPECT_EQ(platform::ui().hitTest(centreOf(b)), cover.object().getComponent<RectTransform>());
    tap(centreOf(b));
    EXPECT_TRUE(clicks.empty()) << "the full-screen image catches the press";
    cover.setRaycastTarget(false);
    tap(centreOf(b));
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

// The template's listener refers to the local counter, so a click on the copy raises that same
// counter. At scale 0.5 the copy is 50 pixels wide around (400, 800), which the second tap misses.
TEST_F(WidgetsTest, CopiedButtonKeepsItsListenersAndIsClickedWhereItIsPlaced) {
    auto tmpl = platform::scenes().createTemplate("tmpl button");
    tmpl->addComponent<RectTransform>().setSizeDelta({100, 100});
    tmpl->addComponent<Image>();
    int heard = 0;
    tmpl->addComponent<Button>().onClick.addListener([&heard] { ++heard; });
    auto copy = platform::scenes().instantiate(*tmpl, glm::vec3(400, 800, 0), glm::quat(1, 0, 0, 0),
                                               &canvas->object());
    app->step();
    tap({400, 800});
    EXPECT_EQ(heard, 1);
    tap({100, 100});
    EXPECT_EQ(heard, 1);
}

// ---- listeners ----

TEST_F(WidgetsTest, ListenersMayRemoveThemselvesAndAFailingOneDoesNotStopTheRest) {
    Button& b = button("play", canvas->object());
    // Declared ahead of the listener and captured by reference, because the id is not known until
    // addListener returns.
    int id = 0;
    int selfRemoving = 0, after = 0;
    id = b.onClick.addListener([&] {
        ++selfRemoving;
        b.onClick.removeListener(id);
    });
    b.onClick.addListener([] { throw std::runtime_error("boom"); });
    b.onClick.addListener([&] { ++after; });
    // The first click runs all three listeners and the first removes itself in mid-call; the
    // second click runs the remaining two. The exception is logged and the listener after it is
    // still called, hence 1 and 2.
    platform::ui().click(b);
    platform::ui().click(b);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Error, "A widget listener failed: boom"));
    b.onClick.removeAllListeners();
    EXPECT_EQ(b.onClick.listenerCount(), 0u);
}

// ---- slider and input field ----

TEST_F(WidgetsTest, SliderClampsAndTellsRealChangesOnly) {
    auto& s = widget("speed", canvas->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                     {400, 40})
                  .object()
                  .addComponent<Slider>();
    std::vector<float> heard;
    // Listening starts before the range is set, so the first 0.5 heard comes from raising the
    // minimum above the starting value. After that 2 is heard once despite being set twice, 10 is
    // cut to 3 and -4 to 0.5. The silent 1.5 changes the value without being heard.
    s.onValueChanged.addListener([&](float v) { heard.push_back(v); });
    s.setMinValue(0.5f);
    s.setMaxValue(3.0f);
    s.setValue(2.0f);
    s.setValue(2.0f);
    s.setValue(10.0f);
    s.setValue(-4.0f);
    s.setValueWithoutNotify(1.5f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 2.0f, 3.0f, 0.5f}));
    EXPECT_FLOAT_EQ(s.value(), 1.5f);
    // Turning on whole numbers rounds the value already held, from 1.5 to 2.
    s.setWholeNumbers(true);
    EXPECT_FLOAT_EQ(s.value(), 2.0f);

    // Dragging: the slider spans pixels 170..370; three quarters along is 0.5 + 0.75 * 2.5 = 2.375
    // -> 2.
    s.setWholeNumbers(false);
    app->step();
    app->input().pressPointer({320, 480});
    app->step();
    EXPECT_NEAR(s.value(), 2.375f, 1e-3f);
    // The drag goes on outside the slider while the pointer is held, with the value stopping at
    // the maximum. The release position counts as well: pixel 170 is the left end, so the value
    // falls to 0.5.
    app->input().movePointer({900, 480});
    app->step();
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    app->input().releasePointer({170, 480});
    app->step();
    EXPECT_FLOAT_EQ(s.value(), 0.5f);
    s.setInteractable(false);
    // This tap at the right end would set 3 if the slider still reacted.
    tap({370, 480});
    EXPECT_FLOAT_EQ(s.value(), 0.5f);
}

// Follows one field through focus, typing, deleting and both ways of ending an edit. Text typed
// without focus is dropped, not kept for later: the 99 never turns up in the text.
TEST_F(WidgetsTest, InputFieldTakesTypedTextWhileFocused) {
    auto& field = widget("money", canvas->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                         {0, 0}, {400, 80})
                      .object()
                      .addComponent<InputField>();
    field.setContentType(platform::InputContentType::IntegerNumber);
    std::vector<std::string> changes, ends;
    field.onValueChanged.addListener([&](const std::string& t) { changes.push_back(t); });
    field.onEndEdit.addListener([&](const std::string& t) { ends.push_back(t); });
    app->step();

    app->input().typeText("99");
    app->step();
    EXPECT_TRUE(field.text().empty()) << "no focus, no typing";

    tap({270, 480});
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(platform::ui().focusedField(), &field);
    // The leading minus and the digits pass the integer filter, while the letter and the point are
    // left out, giving -250. The whole batch counts as one change, so listeners hear a single
    // value.
    app->input().typeText("-2x5.0");
    app->step();
    EXPECT_EQ(field.text(), "-250");
    app->input().pressKey(platform::KeyCode::Backspace);
    app->step();
    EXPECT_EQ(field.text(), "-25");
    app->input().pressKey(platform::KeyCode::Return);
    app->step();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"-25"});
    EXPECT_EQ(changes, (std::vector<std::string>{"-250", "-25"}));

    tap({270, 480});
    tap({10, 10});  // a press elsewhere ends the edit too
    // The second edit changed nothing, yet its end is reported again with the same text.
    EXPECT_EQ(ends, (std::vector<std::string>{"-25", "-25"}));
    EXPECT_EQ(platform::ui().focusedField(), nullptr);
}

// Works on a bare field with no scene or engine around it. The decimal type keeps the first point
// and drops the second along with the letter.
TEST(InputFieldFilter, ContentTypesAndLimit) {
    InputField f;
    f.setContentType(platform::InputContentType::DecimalNumber);
    f.setText("-1.5.2a");
    EXPECT_EQ(f.text(), "-1.52");
    f.setContentType(platform::InputContentType::Standard);
    f.setCharacterLimit(4);
    // The accented letter takes two bytes but counts as one character, so a limit of 4 keeps five
    // bytes. Backspace also works by character: the third one removes both bytes together, leaving
    // no broken UTF-8.
    f.setText("h\xC3\xA9llo\n");
    EXPECT_EQ(f.text(), "h\xC3\xA9ll");
    f.backspace();
    f.backspace();
    f.backspace();
    EXPECT_EQ(f.text(), "h");
}

}  // namespace
