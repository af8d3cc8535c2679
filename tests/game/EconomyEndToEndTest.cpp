// The economy in the real game, played through the headless harness: the box sequence and
// its money across restarts.

#include <gtest/gtest.h>

#include "GameHarnessSupport.h"
#include "economy/KeyGenerator.h"
#include "support/GameHarness.h"

namespace {

using kktest::GameHarness;
using nlohmann::json;
using V = std::vector<int>;

V keysOf(const json& game, int slot) {
    return game["slots"][slot]["keys"].get<V>();
}
float dollars(const json& game) {
    return game["balances"]["Dollar"].get<float>();
}

// The fresh board's first merge: the four 1s on top of the second slot complete the first.
void firstMerge(GameHarness& game) {
    game.seconds(1.0);
    ASSERT_TRUE(game.tap("KeySlot_1")) << game.why();
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    game.seconds(1.0);
    ASSERT_TRUE(game.click("MergeButton")) << game.why();
    game.seconds(1.5);
    ASSERT_EQ(keysOf(game.game(), 0), (V{1, 1}));
}

TEST(EconomyEndToEnd, TheFirstBoxTakesTheFirstMergesKeysAndPaysForTheFirstSlot) {
    GameHarness game{GameHarness::afterTutorial()};
    const float start = dollars(game.game());
    firstMerge(game);
    json g = game.game();
    ASSERT_EQ(g["box"]["locks"], (V{2, 2}));  // the numbers of the two keys just made
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    ASSERT_TRUE(game.tap("Box")) << game.why();
    game.seconds(3.0);
    g = game.game();
    EXPECT_EQ(g["predefinedBoxIndex"], 1);
    EXPECT_TRUE(g["box"]["predefined"].get<bool>());
    const float paid = dollars(g) - start;
    EXPECT_EQ(paid, KeyGenerator::I().incMoneyAmount + 25.0f);
    EXPECT_EQ(g["getKeyPrice"], "15");
    ASSERT_TRUE(game.tap("KeySlotLock_4")) << game.why();
    game.seconds(0.5);
    EXPECT_TRUE(game.game()["slots"][4]["unlocked"].get<bool>());
}

TEST(EconomyEndToEnd, AHalfFedBoxComesBackAsItWasAfterARestart) {
    GameHarness game{GameHarness::afterTutorial()};
    firstMerge(game);
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    ASSERT_TRUE(game.tap("Box")) << game.why();
    game.seconds(3.0);
    // Box 1 wants 3, 3, 2, 2: the 2s on top of the third slot go in.
    json g = game.game();
    ASSERT_EQ(g["box"]["locks"], (V{3, 3, 2, 2}));
    ASSERT_EQ(keysOf(g, 2).back(), 1);
    ASSERT_TRUE(game.tap("KeySlot_2")) << game.why();
    ASSERT_TRUE(game.tap("Box")) << game.why();
    game.seconds(1.5);
    g = game.game();
    ASSERT_EQ(g["box"]["locks"], (V{3, 3}));
    const json before = kktest::persistent(g);
    game.pause();
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    g = game.game();
    EXPECT_EQ(kktest::persistent(g), before);
    EXPECT_EQ(g["box"]["locks"], (V{3, 3}));
    EXPECT_EQ(g["predefinedBoxIndex"], 1);
}

TEST(EconomyEndToEnd, QuittingWhileTheLastKeyOfABoxFliesKeepsItsMoney) {
    GameHarness game{GameHarness::afterTutorial()};
    firstMerge(game);
    const float before = dollars(game.game());
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    ASSERT_TRUE(game.tap("Box")) << game.why();
    game.frames(4);  // both keys launched, neither landed: the box has not opened
    ASSERT_EQ(dollars(game.game()), before);
    game.quit();
    ASSERT_TRUE(game.relaunch()) << game.why();
    json g = game.game();
    EXPECT_EQ(dollars(g), before + 25.0f);
    EXPECT_EQ(g["predefinedBoxIndex"], 1);
    EXPECT_EQ(g["box"]["locks"], (V{3, 3, 2, 2}));
}

}  // namespace
