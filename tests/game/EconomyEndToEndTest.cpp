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

using kktest::dollars;

// A board whose top runs are what the first box asks for (two 4s, two 3s, two 2s, in slots 0
// to 2), with two more 2s in slot 3 for the second box; played from a relaunch.
void boardForTheFirstBoxes(GameHarness& game) {
    std::vector<KeySlotData> board = {
        {true, {3, 3}}, {true, {2, 2}}, {true, {1, 1}}, {true, {1, 1}}};
    while (static_cast<int>(board.size()) < kktest::slotCount(game.game()))
        board.push_back(kktest::locked());
    kktest::writeBoard(board);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    ASSERT_EQ(game.game()["box"]["locks"], (V{4, 4, 3, 3, 2, 2}));
}

void feed(GameHarness& game, int slot) {
    ASSERT_TRUE(game.tap("KeySlot_" + std::to_string(slot))) << game.why();
    ASSERT_TRUE(game.tap("Box")) << game.why();
}

TEST(EconomyEndToEnd, TheFirstBoxPaysOnceItsLastLockIsFed) {
    GameHarness game{GameHarness::afterTutorial()};
    boardForTheFirstBoxes(game);
    const float start = dollars(game.game());
    for (int slot = 0; slot < 3; ++slot) {
        feed(game, slot);
        game.seconds(1.0);
    }
    game.seconds(2.0);
    const json g = game.game();
    EXPECT_EQ(g["predefinedBoxIndex"], 1);
    EXPECT_TRUE(g["box"]["predefined"].get<bool>());
    EXPECT_EQ(dollars(g) - start, 25.0f);
    EXPECT_EQ(g["getKeyPrice"], "15");
}

TEST(EconomyEndToEnd, AHalfFedBoxComesBackAsItWasAfterARestart) {
    GameHarness game{GameHarness::afterTutorial()};
    boardForTheFirstBoxes(game);
    for (int slot = 0; slot < 3; ++slot) {
        feed(game, slot);
        game.seconds(1.0);
    }
    game.seconds(2.0);
    // Box 1 wants 3, 3, 2, 2: the 2s of the fourth slot go in.
    json g = game.game();
    ASSERT_EQ(g["box"]["locks"], (V{3, 3, 2, 2}));
    feed(game, 3);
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
    boardForTheFirstBoxes(game);
    for (int slot = 0; slot < 2; ++slot) {
        feed(game, slot);
        game.seconds(1.0);
    }
    const float before = dollars(game.game());
    feed(game, 2);
    game.frames(4);  // both keys launched, neither landed: the box has not opened
    // The money is the player's at the feed; only the wallet on screen waits for its coins.
    ASSERT_EQ(dollars(game.game()), before + 25.0f);
    ASSERT_EQ(game.game()["walletShows"], before);
    game.quit();
    ASSERT_TRUE(game.relaunch()) << game.why();
    json g = game.game();
    EXPECT_EQ(dollars(g), before + 25.0f);
    EXPECT_EQ(g["predefinedBoxIndex"], 1);
    EXPECT_EQ(g["box"]["locks"], (V{3, 3, 2, 2}));
}

// Two full slots of 3s and one of 2s: a merge of two slots with its combo bonus.
TEST(EconomyEndToEnd, MergeMoneyIsTheBalanceAtOnceAndTheWalletCountsUpAsItsCoinsLand) {
    GameHarness game{GameHarness::afterTutorial()};
    std::vector<KeySlotData> board = {kktest::completed(3), kktest::completed(3), {true, {2}}};
    while (static_cast<int>(board.size()) < kktest::slotCount(game.game()))
        board.push_back(kktest::locked());
    kktest::writeBoard(board);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    const float start = dollars(game.game());
    ASSERT_EQ(game.game()["walletShows"], start);

    ASSERT_TRUE(game.click("MergeButton")) << game.why();
    int frames = 0;
    while (dollars(game.game()) == start && frames++ < 600) game.frames(1);
    const float won = dollars(game.game()) - start;
    ASSERT_GT(won, 0.0f) << "the merge never paid";
    EXPECT_EQ(game.game()["walletShows"], start);  // decided, its coins not yet flying

    // The shown number only climbs, step by step, and reaches the balance as the coins land.
    std::vector<float> shown{start};
    for (frames = 0; shown.back() < start + won && frames < 600; ++frames) {
        game.frames(1);
        const float now = game.game()["walletShows"].get<float>();
        ASSERT_GE(now, shown.back());
        ASSERT_LE(now, start + won);
        if (now != shown.back()) shown.push_back(now);
    }
    EXPECT_EQ(shown.back(), start + won);
    EXPECT_GT(shown.size(), 2u) << "the wallet jumped instead of counting up";
    EXPECT_EQ(dollars(game.game()), start + won);
}

TEST(EconomyEndToEnd, ARelaunchWhileMergeCoinsFlyShowsTheFullBalance) {
    GameHarness game{GameHarness::afterTutorial()};
    std::vector<KeySlotData> board = {kktest::completed(3), kktest::completed(3), {true, {2}}};
    while (static_cast<int>(board.size()) < kktest::slotCount(game.game()))
        board.push_back(kktest::locked());
    kktest::writeBoard(board);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    const float start = dollars(game.game());
    ASSERT_TRUE(game.click("MergeButton")) << game.why();
    int frames = 0;
    while (dollars(game.game()) == start && frames++ < 600) game.frames(1);
    const float paid = dollars(game.game());
    ASSERT_GT(paid, start);
    ASSERT_LT(game.game()["walletShows"].get<float>(), paid);
    game.quit();
    ASSERT_TRUE(game.relaunch()) << game.why();
    EXPECT_EQ(dollars(game.game()), paid);
    EXPECT_EQ(game.game()["walletShows"], paid);
}

}  // namespace
