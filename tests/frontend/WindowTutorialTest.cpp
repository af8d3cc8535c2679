// The first-play tutorial in the window: a fresh game leads a player who clicks only where its
// pointers stand (the slots, the box, the buttons, all through SDL's mouse events) through all
// fourteen steps.

#include <gtest/gtest.h>

#include "WindowTestSupport.h"

namespace {

using kktest::WindowedGame;

nlohmann::json onboarding() {
    return platform::stateSections().collect().value("onboarding", nlohmann::json());
}

bool atRest(const nlohmann::json& game) {
    for (const auto& s : game["slots"])
        if (!s["available"].get<bool>()) return false;
    return true;
}

TEST(WindowTutorial, AFreshGameIsPlayedThroughByClickingThePointers) {
    KK_REQUIRE_DISPLAY();
    WindowedGame game;
    ASSERT_TRUE(game.reachGame());
    game.frames(30);
    ASSERT_TRUE(onboarding()["panelShown"].get<bool>());
    int clicks = 0;
    for (int frame = 0; frame < 60 * 120 && clicks <= 40; ++frame) {
        const nlohmann::json o = onboarding();
        if (o["completed"].get<bool>()) break;
        if (!atRest(kktest::gameSection())) {
            game.frame();
            continue;
        }
        bool clicked = false;
        for (const char* p : {"slot", "box", "merge", "getKey"}) {
            const nlohmann::json& pointer = o["pointers"][p];
            if (!pointer["active"].get<bool>()) continue;
            const glm::vec2 at(pointer["position"][0].get<float>(),
                               static_cast<float>(platform::screen().height()) -
                                   pointer["position"][1].get<float>());
            game.tapWithMouse(at);
            ++clicks;
            clicked = true;
            break;
        }
        game.frames(clicked ? 6 : 1);
    }
    EXPECT_LE(clicks, 40);
    EXPECT_TRUE(onboarding()["completed"].get<bool>())
        << "stopped at step " << onboarding()["step"];
    EXPECT_FALSE(onboarding()["panelShown"].get<bool>());
}

}  // namespace
