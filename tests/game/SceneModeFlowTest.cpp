/*
 * Plays the game with sceneModeEnabled set in a copy of its content, and checks that each level
 * opens its own scene while the board stays the same. The fixture edits the copy first; each test
 * then builds a harness on it through options(). From there the tests tap, click or call the
 * GameManager, and read the result from the JSON state.
 */
#include <gtest/gtest.h>

#include <string>

#include "FlowContentCopy.h"
#include "GameHarnessSupport.h"
#include "flow/GameManager.h"
#include "support/GameHarness.h"

namespace {

using kktest::GameHarness;
using nlohmann::json;

class SceneModeFlow : public ::testing::Test {
  protected:
    SceneModeFlow() {
        content.edit("KestruneConfig", [](json& j) { j["sceneModeEnabled"] = true; });
    }
    GameHarness::Options options() const {
        GameHarness::Options o = GameHarness::afterTutorial();
        o.contentDir = content.path();
        return o;
    }
    // Being a fixture member, the copy outlives the harness local to each test, so a relaunch
    // still finds the edited content.
    kktest::FlowContentCopy content;
};

// Counts the levelStarted events since the engine's log began. An event without a type reads as an
// empty string and adds 0.
int levelStarts(GameHarness& game) {
    int n = 0;
    for (const auto& e : game.engine().local().analytics().events())
        n += e.value("type", "") == "levelStarted";
    return n;
}

TEST_F(SceneModeFlow, EachLevelIsItsOwnSceneAndTheBoardGoesAlong) {
    GameHarness game(options());
    ASSERT_TRUE(game.state().is_object()) << game.why();
    game.seconds(1.0);  // the level scene carries the asset-mode setup handler: it must not reload
    json state = game.state();
    EXPECT_EQ(state["scene"]["buildIndex"], 2);
    EXPECT_EQ(state["flow"]["mode"], "scene");
    EXPECT_EQ(state["flow"]["levelCount"], 5);
    EXPECT_EQ(state["flow"]["levelText"], "Level 1");
    EXPECT_EQ(state["flow"]["loadedLevel"], "Walnut");
    EXPECT_EQ(levelStarts(game), 1);
    EXPECT_NE(platform::scenes().findObject("Walnut"), nullptr);

    // The taps come before the snapshot below, so whatever they did to the board is part of what
    // must survive the scene change.
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    ASSERT_TRUE(game.tap("KeySlot_3")) << game.why();
    game.seconds(1.0);
    const json board = kktest::persistent(game.game());

    Managers::GameManager::Existing()->LevelCompleted();
    game.seconds(1.0);
    ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
    game.seconds(1.0);
    state = game.state();
    // Level 1 ran in build index 2, so level 2 is the scene after it.
    EXPECT_EQ(state["scene"]["buildIndex"], 3);
    EXPECT_EQ(state["scene"]["name"], "Level2");
    EXPECT_EQ(state["flow"]["levelText"], "Level 2");
    EXPECT_EQ(state["flow"]["loadedLevel"], "Meadow");
    EXPECT_NE(platform::scenes().findObject("Meadow"), nullptr);
    EXPECT_EQ(kktest::persistent(game.game()), board);

    // A retry of level 2 stays on level 2's scene.
    Managers::GameManager::Existing()->LevelFailed();
    game.seconds(1.0);
    ASSERT_TRUE(game.click("ReloadLevelButton")) << game.why();
    game.seconds(1.0);
    state = game.state();
    EXPECT_EQ(state["scene"]["buildIndex"], 3);
    EXPECT_EQ(state["flow"]["levelText"], "Level 2");
    // The counter starts at 0 while the text starts at 1, so counter 1 goes with "Level 2".
    EXPECT_EQ(state["flow"]["levelCounter"], 1);
    EXPECT_EQ(kktest::persistent(game.game()), board);
}

TEST_F(SceneModeFlow, ARelaunchOpensTheSceneOfTheSavedLevel) {
    GameHarness game(options());
    // The game quits right after the completion, without a click on the next-level button, so the
    // progress has to be saved by then for the relaunch to open level 2.
    Managers::GameManager::Existing()->LevelCompleted();
    game.quit();
    ASSERT_TRUE(game.relaunch()) << game.why();
    EXPECT_EQ(game.state()["scene"]["buildIndex"], 3);
    EXPECT_EQ(game.state()["flow"]["levelText"], "Level 2");
}

}  // namespace
