/*
 * Turns a frame's pointer and key input into widget actions. processFrame() brings the layout up
 * to date first, because hit tests read the laid-out rectangles, then replays the pointer events
 * in order and last gives the typed text to the focused field. A press stores its widget in
 * pressedButton_, draggedSlider_ or pressedField_; the release clears that reference and acts only
 * if the widget still qualifies. Hits resolve in two steps: topmostIn() goes down the tree to the
 * front widget, then targetAt() climbs from it to the control that handles the event.
 */
#include "engine/UiSystem.h"

#include <algorithm>
#include <memory>

#include "engine/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"

namespace engine {

using platform::Button;
using platform::Canvas;
using platform::InputField;
using platform::RectTransform;
using platform::SceneObject;
using platform::Slider;

namespace {

// Empty range for the loop in reachable() on objects that cannot hold a canvas.
const std::vector<std::shared_ptr<platform::Component>> noComponents;

// Active, enabled, and under no disabled canvas.
bool reachable(const platform::Component& c) {
    if (!c.isActiveAndEnabled()) return false;
    // Starts at the component's own object, so a disabled canvas beside it counts as well as one
    // on an ancestor.
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        for (const auto& comp : o->mayHoldCanvas() ? o->components() : noComponents)
            if (auto* canvas = platform::componentCast<Canvas>(comp.get());
                canvas && !canvas->isDestroyed() && !canvas->enabled())
                return false;
    return true;
}

bool catchesPointer(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        const platform::Component* p = c.get();
        if (auto* img = platform::componentCast<platform::Image>(p)) {
            // With raycastTarget off the loop goes on, so a Button on the same object can still
            // catch the pointer.
            if (img->raycastTarget()) return true;
        } else if (auto* label = platform::componentCast<platform::Label>(p)) {
            if (label->raycastTarget()) return true;
        } else if (platform::componentCast<Button>(p) || platform::componentCast<Slider>(p) ||
                   platform::componentCast<InputField>(p)) {
            return true;
        }
    }
    return false;
}

// The topmost widget of a canvas subtree that catches the pointer at p: the subtree is drawn
// parents before children, earlier siblings first, so it is searched later siblings first,
// children before their parent.
RectTransform* topmostIn(SceneObject& o, glm::vec2 p) {
    if (o.isDestroyed() || !o.activeSelf()) return nullptr;
    if (auto* canvas = o.mayHoldCanvas() ? o.getComponent<Canvas>() : nullptr;
        canvas && !canvas->enabled())
        return nullptr;
    // Children are tried before this object's own rectangle is tested, so a child that sticks out
    // of its parent can still be hit. The index is compared before it is decremented, which keeps
    // the unsigned count from wrapping at zero.
    for (size_t i = o.childCount(); i-- > 0;)
        if (RectTransform* hit = topmostIn(o.child(i), p)) return hit;
    RectTransform* rt = o.getComponent<RectTransform>();
    if (rt && catchesPointer(o) && rt->containsScreenPoint(p)) return rt;
    return nullptr;
}

// Visits parents before children, so a rectangle changed at the top reaches the leaves in one
// walk.
void syncTree(SceneObject& o) {
    if (o.isDestroyed()) return;
    if (auto* rt = o.getComponent<RectTransform>())
        (void)rt->anchoredPosition();  // applies a changed parent rect
    for (size_t i = 0; i < o.childCount(); ++i) syncTree(o.child(i));
}

}  // namespace

std::vector<Canvas*> UiSystem::canvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : ComponentRegistry<Canvas>::instance().live())
        if (c->isActiveAndEnabled() && c->isScreenSpace() && c->isRootCanvas()) out.push_back(c);
    // The sort is stable: canvases with equal sortOrder stay in registry order, and hitTest(),
    // which walks the list backwards, then tries the last of them first.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return out;
}

void UiSystem::layout() {
    // Held until every canvas has been laid out and synced.
    const RectTransform::LayoutPass pass;
    for (Canvas* c : canvasesInDrawOrder()) {
        c->layout();
        syncTree(c->object());
    }
}

RectTransform* UiSystem::hitTest(glm::vec2 p) const {
    const auto canvases = canvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (RectTransform* hit = topmostIn((*it)->object(), p)) return hit;
    return nullptr;
}

// Sets at most one member of the result, or none when the climb finds no enabled control.
// Interactability is not tested here: a button that is enabled but not interactable still takes
// the event, so the press does not fall through to a control above it. A disabled control is
// passed over and the climb continues.
UiSystem::Target UiSystem::targetAt(glm::vec2 p) const {
    Target t;
    RectTransform* hit = hitTest(p);
    for (SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent()) {
        if (auto* b = o->getComponent<Button>(); b && b->enabled()) {
            t.button = b;
            return t;
        }
        if (auto* s = o->getComponent<Slider>(); s && s->enabled()) {
            t.slider = s;
            return t;
        }
        if (auto* f = o->getComponent<InputField>(); f && f->enabled()) {
            t.field = f;
            return t;
        }
        // Checked after the controls, so one on the root canvas object itself is still found.
        if (auto* c = o->mayHoldCanvas() ? o->getComponent<Canvas>() : nullptr;
            c && c->isRootCanvas())
            break;
    }
    return t;
}

bool UiSystem::canClick(const Button& button) const {
    return button.interactable() && reachable(button);
}

bool UiSystem::click(Button& button) {
    if (!canClick(button)) return false;
    auto keep = button.shared_from_this();  // listeners may destroy it; the object lives to the end
                                            // of the frame
    button.onClick.invoke();
    return true;
}

// focused_ changes before any listener runs, so an onEndEdit listener that asks for the focused
// field sees the new one. The old field is held by a shared pointer because its listener may drop
// the last other owner. Focusing the field that already has the focus does nothing and ends no
// edit.
void UiSystem::focus(InputField* field) {
    InputField* current = focused_.get();
    if (current == field) return;
    focused_ = field ? field->ref<InputField>() : platform::Ref<InputField>();
    if (field) field->setFocused(true);
    if (current) {
        auto keep = current->shared_from_this();
        current->setFocused(false);
        current->onEndEdit.invoke(current->text());
    }
}

void UiSystem::dragSlider(Slider& slider, glm::vec2 p) {
    auto* rt = slider.object().getComponent<RectTransform>();
    if (!rt) return;
    glm::vec3 c[4];
    rt->worldCorners(c);
    // Along the slider's own bottom edge (left to right), whatever its rotation.
    const glm::vec2 from(c[0]), to(c[3]);
    const glm::vec2 axis = to - from;
    const float len2 = glm::dot(axis, axis);
    // A slider of zero width has no direction to project on, and the division below would be by
    // zero.
    if (len2 <= 0.0f) return;
    // Projects the pointer on the edge, ignoring its distance from it. With the edge from (100,
    // 50) to (300, 50) and the pointer at (150, 80), this is 50 * 200 / 40000 = 0.25. Past the
    // ends the value passed on is below 0 or above 1.
    slider.setNormalizedValue(glm::dot(p - from, axis) / len2);
}

void UiSystem::onPress(glm::vec2 p) {
    const Target t = targetAt(p);
    // A press anywhere but on the focused field ends the edit, also when it hits nothing at all.
    if (focused_ && focused_.get() != t.field) focus(nullptr);
    if (t.button) {
        // Remembered even when not interactable; click() checks that again at the release.
        pressedButton_ = t.button->ref<Button>();
        t.button->setPressed(t.button->interactable());
    } else if (t.slider) {
        if (t.slider->interactable() && reachable(*t.slider)) {
            draggedSlider_ = t.slider->ref<Slider>();
            dragSlider(*t.slider, p);
        }
    } else if (t.field) {
        pressedField_ = t.field->ref<InputField>();
    }
}

void UiSystem::onMove(glm::vec2 p) {
    // No hit test: the drag goes on when the pointer leaves the slider, but pauses while the
    // slider is not interactable or not reachable.
    if (Slider* s = draggedSlider_.get(); s && s->interactable() && reachable(*s))
        dragSlider(*s, p);
}

void UiSystem::onRelease(glm::vec2 p) {
    const Target t = targetAt(p);
    if (Button* b = pressedButton_.get()) {
        b->setPressed(false);
        // Cleared before click(), whose listeners may call back into this class.
        pressedButton_.reset();
        if (b == t.button) click(*b);
    }
    if (Slider* s = draggedSlider_.get()) {
        draggedSlider_.reset();
        // Applies the release position too, which may differ from that of the last move.
        if (s->interactable() && reachable(*s)) dragSlider(*s, p);
    }
    if (InputField* f = pressedField_.get()) {
        pressedField_.reset();
        if (f == t.field && f->interactable() && reachable(*f)) focus(f);
    }
}

void UiSystem::editFocused(const InputState& input) {
    InputField* f = focused_.get();
    if (!f) return;
    if (!f->interactable() || !reachable(*f)) {
        focus(nullptr);
        return;
    }
    auto keep = f->shared_from_this();
    if (!input.textInput().empty()) f->appendText(input.textInput());
    for (const auto& e : input.keyEvents()) {
        // A key handled earlier in this loop may have ended the edit. With Return followed by
        // Backspace, the Backspace is ignored.
        if (focused_.get() != f) return;
        if (e.code == platform::KeyCode::Backspace)
            f->backspace();
        else if (e.code == platform::KeyCode::Return || e.code == platform::KeyCode::Escape)
            focus(nullptr);
    }
}

void UiSystem::layoutIfChanged() {
    // Without a screen service the size counts as 0 x 0, so the comparison below still works.
    const glm::ivec2 screenSize =
        platform::services().screen
            ? glm::ivec2(platform::screen().width(), platform::screen().height())
            : glm::ivec2(0, 0);
    if (laidOut_ && laidOutVersion_ == RectTransform::layoutVersion() &&
        laidOutScreen_ == screenSize)
        return;
    layout();
    laidOut_ = true;
    // Read again after layout(), so a version change made during the pass does not cause another
    // one next frame.
    laidOutVersion_ = RectTransform::layoutVersion();
    laidOutScreen_ = screenSize;
}

void UiSystem::processFrame(const InputState& input) {
    layoutIfChanged();
    for (const auto& e : input.framePointerEvents()) {
        switch (e.kind) {
            case InputState::PointerEvent::Kind::Press:
                onPress(e.position);
                break;
            case InputState::PointerEvent::Kind::Move:
                onMove(e.position);
                break;
            case InputState::PointerEvent::Kind::Release:
                onRelease(e.position);
                break;
        }
    }
    editFocused(input);
    pointer_ = input.pointerPosition();
    // Drops the cached answer, which belonged to the previous pointer position and layout.
    overUi_ = -1;
}

bool UiSystem::isPointerOverUi() const {
    if (overUi_ < 0) overUi_ = hitTest(pointer_) != nullptr ? 1 : 0;
    return overUi_ == 1;
}

// Ends the focus without invoking onEndEdit, unlike focus(nullptr), so no listener runs during a
// teardown.
void UiSystem::reset() {
    if (Button* b = pressedButton_.get()) b->setPressed(false);
    pressedButton_.reset();
    draggedSlider_.reset();
    pressedField_.reset();
    if (InputField* f = focused_.get()) f->setFocused(false);
    focused_.reset();
    // Makes isPointerOverUi() answer false without a hit test until the next processFrame().
    overUi_ = 0;
}

}  // namespace engine
