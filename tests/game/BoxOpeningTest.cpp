// Opening a box is a moment of its own (the lid opens, the reward bursts out, the payout stands
// large over the box, then the next box comes), and it never stands in the player's way: taps
// during it play, and a quit or a kill during it loses nothing the box paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameHarnessSupport.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "support/GameHarness.h"

namespace {

using kktest::GameHarness;

constexpr int kBoxMoney = 40;
constexpr float kStartDollars = 10.0f;

// A player past the tutorial with a box made by rule that wants two keys of kind 1, and a board
// whose first slot tops with those two: lift it and tap the box to open it.
void writeOneFeedFromOpening(GameHarness& game) {
    const nlohmann::json g = game.game();
    std::vector<KeySlotData> board;
    for (const auto& s : g["slots"]) board.push_back({s["unlocked"].get<bool>(), {}});
    board[0].keySlotKeyDataIndexList = {0, 1, 1};
    board[1].keySlotKeyDataIndexList = {2};
    kktest::writeBoard(board);
    kktest::writeDollars(kStartDollars);
    platform::SaveStore& save = platform::saveStore();
    save.saveInt("preDefinedBoxIndex_", 7);
    save.saveInt("generatedBoxCountByAlgorithm_", 3);
    save.saveRecord("generatedBoxData_", {{"boxLockDataIndexList", {1, 1}},
                                          {"boxRewardDataIndexList", {0, 1, 2}},
                                          {"boxTypeIndex", 0},
                                          {"earnedMoneyAmount", kBoxMoney}});
}

bool payoutShown() {
    return platform::scenes().findObject("BoxPayoutFeedback") != nullptr;
}

// Feeds the box its last locks and waits for the lid to open and the payout to show.
void openTheBox(GameHarness& game) {
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    ASSERT_TRUE(game.tap("Box")) << game.why();
    for (int f = 0; f < 120 && !payoutShown(); ++f) game.frames(1);
    ASSERT_TRUE(payoutShown()) << "the payout never showed";
}

TEST(BoxOpening, TheLidOpensThePayoutShowsThenTheNextBoxComesWhileTapsPlayOn) {
    GameHarness game{GameHarness::afterTutorial()};
    writeOneFeedFromOpening(game);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    ASSERT_EQ(game.game()["box"]["money"], kBoxMoney);
    openTheBox(game);
    const nlohmann::json opening = game.game();
    EXPECT_FLOAT_EQ(kktest::dollars(opening), kStartDollars + kBoxMoney) << "paid at the feed";
    EXPECT_LT(opening["walletShows"].get<float>(), kStartDollars + kBoxMoney)
        << "the wallet waits for the coins";
    EXPECT_TRUE(opening["box"]["locks"].empty()) << "the opened box still stands";

    // While the payout shows, a move between two slots plays as ever.
    ASSERT_TRUE(game.tap("KeySlot_1")) << game.why();
    ASSERT_TRUE(game.tap("KeySlot_2")) << game.why();
    EXPECT_TRUE(payoutShown()) << "the taps came after the moment";
    game.seconds(1.0);
    EXPECT_EQ(kktest::keysOf(game.game(), 2), std::vector<int>{2});
    EXPECT_TRUE(kktest::keysOf(game.game(), 1).empty());

    // Then the next box stands, and every coin has landed.
    game.seconds(3.0);
    const nlohmann::json after = game.game();
    EXPECT_FALSE(payoutShown());
    ASSERT_TRUE(after["box"].is_object());
    EXPECT_FALSE(after["box"]["locks"].empty()) << "the next box";
    EXPECT_FLOAT_EQ(after["walletShows"].get<float>(), kStartDollars + kBoxMoney);
}

TEST(BoxOpening, AQuitOrAKillDuringTheMomentKeepsWhatTheBoxPaidAndBringsTheNextBox) {
    struct Case {
        const char* name;
        int framesIn;  // after the payout first shows
        bool quit;     // closed as the app closes; otherwise killed
    };
    const Case cases[] = {
        {"killed as the payout shows", 0, false},
        {"killed while the coins fly", 20, false},
        {"quit while the coins fly", 20, true},
        {"quit as the box slides out", 70, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game{GameHarness::afterTutorial()};
        writeOneFeedFromOpening(game);
        ASSERT_TRUE(game.relaunch()) << game.why();
        game.seconds(1.0);
        openTheBox(game);
        game.frames(c.framesIn);
        if (c.quit) game.quit();
        ASSERT_TRUE(game.relaunch()) << game.why();
        game.seconds(1.0);
        const nlohmann::json g = game.game();
        EXPECT_FLOAT_EQ(kktest::dollars(g), kStartDollars + kBoxMoney);
        EXPECT_FLOAT_EQ(g["walletShows"].get<float>(), kStartDollars + kBoxMoney);
        EXPECT_EQ(kktest::keysOf(g, 0), std::vector<int>{0}) << "the fed keys stay fed";
        ASSERT_TRUE(g["box"].is_object());
        EXPECT_FALSE(g["box"]["locks"].empty()) << "the next box, not the opened one again";
        EXPECT_FALSE(payoutShown()) << "nothing of the moment is replayed";
    }
}

}  // namespace
