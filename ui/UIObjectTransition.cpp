/*
 * Drives one element through its phases by starting tweens whose completion callbacks record the
 * phase reached. awake must run first, because Home and the off-screen places are built from the
 * position it stores. Enabling the element resets it to its turn-on start state and may then
 * schedule the delayed turn-on. Positions travel as Place values: Home and OffScreen compute one,
 * Put applies it at once and MoveTo animates towards it. Turn-ons and turn-offs share the
 * element's position, scale and alpha, so earlier tweens are killed before a reset.
 */
#include "ui/UIObjectTransition.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

namespace {

// Unit step towards the named side, with y pointing up. Custom falls to the zero vector, which is
// why OffScreen deals with it before asking for a direction.
glm::vec3 directionOf(SlideDirection d) {
    switch (d) {
        case SlideDirection::Up:
            return {0.0f, 1.0f, 0.0f};
        case SlideDirection::Down:
            return {0.0f, -1.0f, 0.0f};
        case SlideDirection::Right:
            return {1.0f, 0.0f, 0.0f};
        case SlideDirection::Left:
            return {-1.0f, 0.0f, 0.0f};
        default:
            return {0.0f, 0.0f, 0.0f};
    }
}

bool horizontal(SlideDirection d) {
    return d == SlideDirection::Right || d == SlideDirection::Left;
}

[[noreturn]] void outOfRange(const char* what) {
    throw std::out_of_range(std::string("UIObjectTransition: ") + what + " is not a transition");
}

}  // namespace

const char* UIObjectTransition::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Start:
            return "start";
        case Phase::WaitingToTurnOn:
            return "waitingToTurnOn";
        case Phase::TurningOn:
            return "turningOn";
        case Phase::On:
            return "on";
        case Phase::TurningOff:
            return "turningOff";
        case Phase::Off:
            return "off";
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new phase is left out of the switch.
    return "unknown";
}

// A turn-off still running already counts as hidden, so a show request in the middle of it replays
// the turn-on. WaitingToTurnOn does not count, which lets a scheduled turn-on keep its delay
// instead of starting over.
bool UIObjectTransition::IsHiddenWhileActive() const {
    return object().activeSelf() &&
           (phase_ == Phase::Off || phase_ == Phase::TurningOff || phase_ == Phase::Start);
}

void UIObjectTransition::awake() {
    // The first recorded place stays the home; recording again later could take a parked or
    // half-slid position for it.
    if (isInitPosSet) return;
    isInitPosSet = true;
    initPos = object().position();
    if (auto* rect = object().getComponent<platform::RectTransform>()) {
        hasRect_ = true;
        initAnchored_ = rect->anchoredPosition();
    }
    // Has to be read before SetStartSettings clears the image for a fade-in, or zero would be
    // remembered as the resting alpha.
    if (platform::Image* image = FadeImage()) restingAlpha_ = image->alpha();
}

void UIObjectTransition::onEnable() {
    // The reset comes first because it cancels a pending turn-on and sets the phase to Start; the
    // other way round it would undo the schedule made below.
    SetStartSettings();
    if (turnOnAtStart) TurnOnTransitionWithDelay();
}

void UIObjectTransition::onDisable() {
    // A turn-on still waiting for its delay must not bring a hidden panel back.
    CancelPendingTurnOn();
    if (phase_ == Phase::WaitingToTurnOn) phase_ = Phase::Start;
}

void UIObjectTransition::CancelPendingTurnOn() {
    pendingTurnOn_.kill(false);
}

void UIObjectTransition::TurnOnTransitionWithDelay() {
    // Asking twice restarts the delay, so one delayed call at most is pending.
    CancelPendingTurnOn();
    phase_ = Phase::WaitingToTurnOn;
    pendingTurnOn_ = platform::tweens()
                         .delayedCall(turnOnDelayTime, [this] { TurnOnTransition(); })
                         .setTarget(object());
}

// The element is already active here, so activating it would not run onEnable; this repeats its
// steps. Unlike onEnable, it starts the turn-on at once when turnOnAtStart is off.
void UIObjectTransition::ReplayTurnOn() {
    SetStartSettings();
    if (turnOnAtStart)
        TurnOnTransitionWithDelay();
    else
        TurnOnTransition();
}

void UIObjectTransition::SetStartSettings() {
    CancelPendingTurnOn();
    platform::tweens().kill(object(), false);
    // Each turn-on starts from its own start state in all three respects, whatever turn-off
    // ran before and however far it got: a slide-out parks the element off screen, a shrink
    // leaves it at scale zero and a fade-out leaves its image clear.
    platform::Image* image = FadeImage();
    // A fade runs on the image, not on the element, so it needs its own kill; left running, it
    // would overwrite the alpha set below.
    if (image) platform::tweens().kill(*image, false);
    switch (turnOnTransition) {
        case TransitionType::Slide:
            Put(OffScreen(slideInFrom, true));
            object().setLocalScale(glm::vec3(1.0f));
            RestoreAlpha();
            break;
        case TransitionType::Fade:
            Put(Home());
            object().setLocalScale(glm::vec3(1.0f));
            if (image) image->setAlpha(0.0f);
            break;
        case TransitionType::Scale:
            Put(Home());
            object().setLocalScale(glm::vec3(0.0f));
            RestoreAlpha();
            break;
        default:
            outOfRange("turnOnTransition");
    }
    phase_ = Phase::Start;
}

// With no image at awake there is no stored alpha, so the first value met here becomes the resting
// one. An image designed at 0.6 and faded to 0 comes back at 0.6.
void UIObjectTransition::RestoreAlpha() {
    platform::Image* image = FadeImage();
    if (!image) return;
    if (!restingAlpha_) restingAlpha_ = image->alpha();
    image->setAlpha(*restingAlpha_);
}

void UIObjectTransition::TurnOnTransition() {
    CancelPendingTurnOn();
    // A turn-off still running must not carry the element away (or switch it off) under the
    // turn-on; a grow or a fade-in plays where the element rests.
    platform::tweens().kill(object(), false);
    object().setActive(true);
    // A slide is left out because it plays from wherever the element stands; putting it home first
    // would leave it no distance to travel.
    if (turnOnTransition != TransitionType::Slide) Put(Home());
    switch (turnOnTransition) {
        case TransitionType::Scale:
            ScaleUpAnim();
            break;
        case TransitionType::Fade:
            FadeAnim(true);
            break;
        case TransitionType::Slide:
            SlideInAnim();
            break;
        default:
            outOfRange("turnOnTransition");
    }
}

void UIObjectTransition::TurnOffTransition() {
    CancelPendingTurnOn();
    // Already out of sight: animating an element that was never laid out would move its home.
    if (!object().activeSelf()) return;
    // The turn-off kind is independent of the turn-on kind. Only the slide ends by deactivating
    // the element; after a shrink or fade it stays active, the state IsHiddenWhileActive reports.
    switch (turnOffTransition) {
        case TransitionType::Scale:
            ScaleDownAnim();
            break;
        case TransitionType::Fade:
            FadeAnim(false);
            break;
        case TransitionType::Slide:
            SlideOutAnim();
            break;
        default:
            outOfRange("turnOffTransition");
    }
}

void UIObjectTransition::ScaleUpAnim() {
    object().setLocalScale(glm::vec3(0.0f));
    phase_ = Phase::TurningOn;
    platform::Tween t = platform::tweens().scale(object(), turnOnScaleValue, turnOnDuration);
    // Eased returns the same tween it was given, so the callback is attached to the scale tween
    // started above.
    Eased(t).onComplete([this] { phase_ = Phase::On; });
}

void UIObjectTransition::SlideInAnim() {
    phase_ = Phase::TurningOn;
    // MoveTo reads the current position as its start, so a slide-in that interrupts a slide-out
    // turns back from the point reached.
    MoveTo(Home(), turnOnDuration).onComplete([this] { phase_ = Phase::On; });
}

void UIObjectTransition::FadeAnim(bool isFadeIn) {
    platform::Image* image = FadeImage();
    if (!image) {
        platform::logWarning(
            "If you want to fade this object, you need to add image component on it!");
        return;
    }
    // Set only after the image is found, so the phase does not announce a fade that was not
    // started.
    phase_ = isFadeIn ? Phase::TurningOn : Phase::TurningOff;
    // Fades keep the tween service's default ease.
    platform::tweens()
        .fadeImage(*image, isFadeIn ? turnOnFadeValue : 0.0f,
                   isFadeIn ? turnOnDuration : turnOffDuration)
        .onComplete([this, isFadeIn] { phase_ = isFadeIn ? Phase::On : Phase::Off; });
}

void UIObjectTransition::ScaleDownAnim() {
    phase_ = Phase::TurningOff;
    platform::Tween t = platform::tweens().scale(object(), 0.0f, turnOnDuration);
    Eased(t).onComplete([this] { phase_ = Phase::Off; });
}

void UIObjectTransition::SlideOutAnim() {
    phase_ = Phase::TurningOff;
    MoveTo(OffScreen(slideOutTo, false), turnOnDuration).onComplete([this] {
        phase_ = Phase::Off;
        // Deactivated before it is moved, so the jump to the slide-in start is not seen. Parking
        // it there leaves the element ready to enter from its own side, which may differ from the
        // side it left by.
        object().setActive(false);
        Put(OffScreen(slideInFrom, true));
    });
}

void UIObjectTransition::SetPosition(glm::vec3 position) {
    object().setPosition(position);
}

platform::Image* UIObjectTransition::FadeImage() const {
    return object().getComponent<platform::Image>();
}

// Fills in both coordinates, so Put and MoveTo can fall back on the world position if the
// rectangle is not found.
UIObjectTransition::Place UIObjectTransition::Home() const {
    Place p;
    p.anchored = hasRect_;
    p.anchoredPosition = initAnchored_;
    p.world = initPos;
    return p;
}

// Computed afresh on each call from the current screen or canvas size, and measured from the home
// place rather than from where the element is now, so repeated slides do not drift.
UIObjectTransition::Place UIObjectTransition::OffScreen(SlideDirection direction,
                                                        bool slideIn) const {
    if (direction == SlideDirection::Custom) {
        const platform::SceneObject* point =
            (slideIn ? customSlideInPoint : customSlideOutPoint).get();
        if (point) {
            Place p;
            // anchored stays false, so the point's world position is used even for an element that
            // has a rectangle.
            p.world = point->position();
            return p;
        }
        platform::logWarning(slideIn ? "Assign a 'customSlideInPoint' to use custom slide mode !"
                                     : "Assign a 'customSlideOutPoint' to use custom slide mode !");
        // With no point assigned the home place is returned, so a slide-in from there shows no
        // movement.
        return Home();
    }
    const glm::vec3 dir = directionOf(direction);
    const auto* rect = object().getComponent<platform::RectTransform>();
    if (hasRect_ && rect) {
        // One full canvas plus the element's own size along the axis: just beyond the edge,
        // wherever the element sits, for the screen of this moment.
        const platform::Canvas* canvas = rect->canvas();
        const glm::vec2 screen = canvas
                                     ? canvas->canvasSize()
                                     : glm::vec2(static_cast<float>(platform::screen().width()),
                                                 static_cast<float>(platform::screen().height()));
        const glm::vec2 size = rect->size();
        // Sliding Right with a canvas 1080 wide, an element 200 wide and a home x of 100 gives a
        // distance of 1280 and a target x of 1380.
        const float distance = horizontal(direction) ? size.x + screen.x : size.y + screen.y;
        Place p;
        p.anchored = true;
        p.anchoredPosition = initAnchored_ + glm::vec2(dir) * distance;
        return p;
    }
    // Without a rectangle there is no element size to add, and the screen's width or height is
    // applied directly as a world distance.
    const float distance = horizontal(direction) ? static_cast<float>(platform::screen().width())
                                                 : static_cast<float>(platform::screen().height());
    Place p;
    p.world = initPos + dir * distance;
    return p;
}

glm::vec3 UIObjectTransition::WorldOf(const Place& place) const {
    if (!place.anchored) return place.world;
    // Where the element would be with that anchored position: its offset from now, scaled.
    const auto* rect = object().getComponent<platform::RectTransform>();
    if (!rect) return place.world;
    const platform::Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Canvas units become world units through the canvas scale. At scale 2, an element now at
    // anchored y 0 with a place at y 300 lies 600 below it in world y. Both current positions are
    // read together, so the result also holds in mid-slide.
    const glm::vec2 delta = (place.anchoredPosition - rect->anchoredPosition()) * scale;
    return object().position() + glm::vec3(delta, 0.0f);
}

glm::vec3 UIObjectTransition::BeforeSlidePos() const {
    return WorldOf(OffScreen(slideInFrom, true));
}

glm::vec3 UIObjectTransition::AfterSlidePos() const {
    return WorldOf(OffScreen(slideOutTo, false));
}

void UIObjectTransition::Put(const Place& place) {
    auto* rect = object().getComponent<platform::RectTransform>();
    // The anchored form is used only while the rectangle is there to take it; custom points and
    // plain objects go by world position.
    if (place.anchored && rect)
        rect->setAnchoredPosition(place.anchoredPosition);
    else
        SetPosition(place.world);
}

platform::Tween UIObjectTransition::MoveTo(const Place& place, float duration) {
    auto* rect = object().getComponent<platform::RectTransform>();
    platform::Tween t;
    if (place.anchored && rect) {
        const glm::vec2 from = rect->anchoredPosition();
        const glm::vec2 to = place.anchoredPosition;
        // The tween can outlive the rectangle, so it holds a Ref and tests it at each step instead
        // of keeping a raw pointer.
        platform::Ref<platform::RectTransform> target = rect->ref<platform::RectTransform>();
        // This tween only produces a number, so setTarget ties it to the element and lets a kill
        // on the element stop it. From x 0 to 400, k of 0.25 gives 100; k is not clamped, so an
        // ease that passes 1 overshoots the target.
        t = platform::tweens()
                .value(0.0f, 1.0f, duration,
                       [target, from, to](float k) {
                           if (platform::RectTransform* r = target.get())
                               r->setAnchoredPosition(from + (to - from) * k);
                       })
                .setTarget(object());
    } else {
        t = platform::tweens().move(object(), place.world, duration);
    }
    return Eased(t);
}

platform::Tween& UIObjectTransition::Eased(platform::Tween& tween) const {
    // An empty curve falls through to animEase, which also keeps front and back below from being
    // called on an empty list. With neither set, the tween's ease is left alone.
    if (useCustomAnimCurve && !customAnimCurve.empty()) {
        // The ease function owns a copy of the points, so later edits to the curve do not disturb
        // a running tween.
        std::vector<std::pair<float, float>> points = customAnimCurve;
        tween.setEase([points](float t) {
            if (t <= points.front().first) return points.front().second;
            for (size_t i = 1; i < points.size(); ++i)
                if (t <= points[i].first) {
                    // Points must be in rising order of progress. With (0, 0), (0.5, 0.8) and (1,
                    // 1), t of 0.25 gives 0.8 * 0.25 / 0.5 = 0.4. Two points with the same
                    // progress make a jump: the first ends one segment and the second begins the
                    // next.
                    const auto [t0, v0] = points[i - 1];
                    const auto [t1, v1] = points[i];
                    return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
                }
            return points.back().second;
        });
    } else if (animEase) {
        tween.setEase(*animEase);
    }
    return tween;
}

std::string UIObjectTransition::describe() const {
    // One axis is enough, since the scales set here are the same on all three.
    return std::string(PhaseName(phase_)) + ", scale " + std::to_string(object().localScale().x);
}
