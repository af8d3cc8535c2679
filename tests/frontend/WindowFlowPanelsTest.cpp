#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "WindowTestSupport.h"
#include "flow/GameManager.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "support/TempDir.h"

namespace {

using kktest::WindowedGame;
using nlohmann::json;

json flow() {
    return platform::stateSections().collect().value("flow", json());
}

// The centre of an active widget, in screen pixels (origin bottom-left).
glm::vec2 centreOf(const std::string& name) {
    platform::SceneObject* o = platform::scenes().findObject(name);
    if (!o) return glm::vec2(-1.0f);
    return o->getComponent<platform::RectTransform>()->screenRect().center();
}

// Screenshots go to $KK_FLOW_SHOTS when it is set (to look at them), else to a scratch folder.
std::filesystem::path shotPath(const kktest::TempDir& scratch, const std::string& name) {
    const char* dir = std::getenv("KK_FLOW_SHOTS");
    return (dir && *dir ? std::filesystem::path(dir) : scratch.path()) / (name + ".png");
}

void shoot(WindowedGame& game, const std::filesystem::path& file) {
    game.window().render();
    std::string error;
    ASSERT_TRUE(game.window().saveScreenshot(file, error)) << error;
    game.window().present();
}

// The won and lost panels come in with their transitions and their buttons take the mouse.
TEST(WindowFlowPanels, WonAndLostPanelsAnimateAndTheirButtonsTakeClicks) {
    KK_REQUIRE_DISPLAY();
    WindowedGame game(7, registerGameScenes, true);
    ASSERT_TRUE(game.reachGame());
    kktest::TempDir scratch;

    Managers::GameManager::Existing()->LevelCompleted();
    game.frames(15 + 12);  // the delay, then part of the grow
    EXPECT_EQ(flow()["panels"]["WinPanel"]["phase"], "turningOn");
    shoot(game, shotPath(scratch, "won-mid-transition"));
    game.frames(40);
    EXPECT_EQ(flow()["panels"]["WinPanel"]["phase"], "on");
    game.tapWithMouse(centreOf("NextLevelButton"));
    game.frames(40);
    EXPECT_EQ(flow()["levelText"], "Level 2");
    EXPECT_FALSE(flow()["panels"]["WinPanel"]["active"].get<bool>());

    Managers::GameManager::Existing()->LevelFailed();
    game.frames(15 + 14);  // the delay, then part of the slide in from the top
    EXPECT_EQ(flow()["panels"]["LostPanel"]["phase"], "turningOn");
    shoot(game, shotPath(scratch, "lost-mid-transition"));
    game.frames(40);
    EXPECT_EQ(flow()["lostText"], "LEVEL 2 FAILED!");
    game.tapWithMouse(centreOf("ReloadLevelButton"));
    game.frames(10);
    EXPECT_EQ(flow()["levelText"], "Level 2");
    EXPECT_EQ(flow()["uiState"], "Init");
}

}  // namespace
