/*
 * Turns requests from scripts and autoplay into pointer and key events on the engine's input
 * state. Tapping an object projects its collider's centre to bottom-left pixels and presses there.
 * The pointer then stays down until release, which the caller makes separately, normally after
 * running a frame. Buttons can also be clicked straight through the UI, without the pointer.
 */
#include "frontend/headless/PlayerInput.h"

#include <string>

#include "engine/InputState.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

namespace {

std::string pointText(glm::vec2 p) {
    std::string s = "(";
    s += std::to_string(p.x);
    s += ", ";
    s += std::to_string(p.y);
    s += ")";
    return s;
}

}  // namespace

std::optional<glm::vec2> PlayerInput::tapPoint(const platform::SceneObject& object,
                                               std::string& why) {
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) {
        why = "there is no main camera (an active camera on an object tagged \"MainCamera\")";
        return std::nullopt;
    }
    // The object's own collider only: a tap on a group must not land on whichever of its
    // pieces comes first.
    const platform::BoxCollider* collider = object.getComponent<platform::BoxCollider>();
    if (!collider) {
        const platform::BoxCollider* inside =
            object.getComponentInChildren<platform::BoxCollider>();
        why = inside ? "it has no box collider of its own (its child '" + inside->object().name() +
                           "' has one: tap that)"
                     : std::string("it has no box collider");
        return std::nullopt;
    }
    const glm::vec3 screen = camera->worldToScreenPoint(collider->worldCenter());
    // Written as a negated comparison so that a NaN depth is refused along with zero and negative
    // ones.
    if (!(screen.z > 0.0f)) {
        why = "its collider is behind the main camera";
        return std::nullopt;
    }
    const glm::vec2 point(screen.x, screen.y);
    if (!onScreen(point)) {
        why = "its collider projects off screen at " + pointText(point);
        return std::nullopt;
    }
    return point;
}

glm::vec2 PlayerInput::fromTopLeft(glm::vec2 topLeft) {
    // Only y flips: on a screen 1080 pixels high, (10, 80) becomes (10, 1000).
    return {topLeft.x, static_cast<float>(platform::screen().height()) - topLeft.y};
}

bool PlayerInput::onScreen(glm::vec2 p) {
    // Both far edges count as on screen, so x equal to the width passes; a NaN coordinate fails
    // its comparisons and is refused.
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(platform::screen().width()) &&
           p.y <= static_cast<float>(platform::screen().height());
}

void PlayerInput::press(glm::vec2 point) {
    // A second press lifts the pointer at its old place first, so presses and releases stay
    // paired.
    if (held_) release();
    state_.movePointer(point);
    state_.pressPointer(point);
    held_ = true;
    heldAt_ = point;
}

void PlayerInput::release() {
    if (!held_) return;
    // Lifts at the point of the press, so the pair forms a tap and not a drag.
    state_.releasePointer(heldAt_);
    held_ = false;
}

void PlayerInput::pressKey(platform::KeyCode key) {
    state_.pressKey(key);
}

bool PlayerInput::tapObject(const platform::SceneObject& object) {
    std::string why;
    auto point = tapPoint(object, why);
    if (!point) {
        platform::logWarning("Autoplay cannot tap " + object.name() + ": " + why);
        return false;
    }
    press(*point);
    return true;
}

bool PlayerInput::clickButton(const platform::SceneObject& object) {
    auto* button = object.getComponent<platform::Button>();
    // False means only that there is no Button; the outcome of the click below is not passed on.
    if (!button) return false;
    platform::ui().click(*button);
    return true;
}
