#pragma once

// Playing the first-play tutorial in the real game as a new player does: by its pointers only.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/StateSections.h"
#include "platform/Widgets.h"
#include "support/GameHarness.h"

namespace kktest {

inline nlohmann::json onboardingSection() {
    return platform::stateSections().collect().value("onboarding", nlohmann::json());
}

// No slot is moving keys (the board is at rest).
inline bool boardAtRest(const nlohmann::json& game) {
    if (!game.contains("slots")) return false;
    for (const auto& s : game["slots"])
        if (!s["available"].get<bool>()) return false;
    return true;
}

// A pointer's point in screen pixels from the bottom-left (the dump counts from the top-left).
inline bool pointerShownAt(const nlohmann::json& onboarding, const char* which, glm::vec2& at) {
    const nlohmann::json& p = onboarding["pointers"][which];
    if (!p.is_object() || !p["active"].get<bool>()) return false;
    at = {p["position"][0].get<float>(),
          static_cast<float>(platform::screen().height()) - p["position"][1].get<float>()};
    return true;
}

// What a finger meets on the screen layer at a point: the button, if any.
inline platform::Button* buttonAt(glm::vec2 at) {
    for (platform::RectTransform* hit = platform::ui().hitTest(at); hit; hit = hit->parentRect())
        if (auto* b = hit->object().getComponent<platform::Button>()) return b;
    return nullptr;
}

// One action by whichever pointer shows: a tap where the slot or box pointer stands, or a press
// of the button under the merge or get-key pointer. Returns what was done ("" for nothing).
inline std::string followPointer(GameHarness& game) {
    const nlohmann::json o = onboardingSection();
    if (!o.is_object()) return "";
    glm::vec2 at;
    for (const char* tapped : {"slot", "box"})
        if (pointerShownAt(o, tapped, at)) {
            game.tapAt(at);
            return std::string("tap ") + tapped;
        }
    for (const char* pressed : {"merge", "getKey"})
        if (pointerShownAt(o, pressed, at)) {
            platform::Button* b = buttonAt(at);
            if (!b || !platform::ui().click(*b)) return std::string("no button under ") + pressed;
            return std::string("press ") + pressed;
        }
    return "";
}

// Follows the pointers, waiting for the board to rest between actions, until `done` holds or
// `maxActions` were spent. Returns the actions spent (maxActions + 1 when `done` never held).
template <class Done>
int playByPointers(GameHarness& game, int maxActions, Done done) {
    int actions = 0;
    for (int frame = 0; frame < 60 * 300; ++frame) {
        if (done()) return actions;
        if (!boardAtRest(game.game())) {
            game.frames(1);
            continue;
        }
        if (followPointer(game).empty()) {
            game.frames(1);
            continue;
        }
        if (++actions > maxActions) break;
        game.frames(6);
    }
    return maxActions + 1;
}

inline int tutorialStep() {
    return onboardingSection().value("step", -1);
}

}  // namespace kktest
