/*
 * Turns the tutorial's shown pointers into at most one input per call: each pointer's position is
 * converted to screen coordinates, then either tapped directly or resolved to the button beneath
 * it.
 */
#include "autoplay/TutorialPointerFollower.h"

#include "platform/Autoplay.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

namespace {

// The pointer's point in screen pixels from the bottom-left, when it is shown.
bool shownAt(const nlohmann::json& pointer, glm::vec2& at) {
    if (!pointer.is_object() || !pointer.value("active", false)) return false;
    const nlohmann::json& p = pointer["position"];
    if (!p.is_array() || p.size() != 2) return false;
    // The section's y counts down from the top, so it is flipped: on a screen 1000 high, 200
    // becomes 800.
    at = {p[0].get<float>(), static_cast<float>(platform::screen().height()) - p[1].get<float>()};
    return true;
}

// Presses the button a player's finger would meet at the point.
bool pressButtonAt(platform::AutoplayInput& input, glm::vec2 at) {
    // The hit may be a child of the button, such as its label, so the search climbs through the
    // parents.
    for (platform::RectTransform* hit = platform::ui().hitTest(at); hit; hit = hit->parentRect())
        if (hit->object().getComponent<platform::Button>()) return input.clickButton(hit->object());
    return false;
}

}  // namespace

bool TutorialPointerFollower::Running(const nlohmann::json& onboarding) {
    // Missing fields default to "not running": completed to true, step to 0.
    return onboarding.is_object() && !onboarding.value("completed", true) &&
           onboarding.value("step", 0) > 0;
}

bool TutorialPointerFollower::Act(platform::AutoplayInput& input,
                                  const nlohmann::json& onboarding) {
    const nlohmann::json& pointers = onboarding["pointers"];
    if (!pointers.is_object()) return false;
    glm::vec2 at;
    for (const char* tapped : {"slot", "box"})
        if (pointers.contains(tapped) && shownAt(pointers[tapped], at)) {
            input.tapScreen(at);
            return true;
        }
    // The first shown pointer decides: with no button under merge, the result is false and getKey
    // is not tried.
    for (const char* pressed : {"merge", "getKey"})
        if (pointers.contains(pressed) && shownAt(pointers[pressed], at))
            return pressButtonAt(input, at);
    return false;
}
