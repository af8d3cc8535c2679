// The board of the real game, played through the headless harness: the designed fresh board,
// buying the first slot, and saved boards that do not fit the game any more.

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

// The key index of a printed number.
int kindOfNumber(int number) {
    const auto& catalogue = KeyGenerator::I().allKeyDataList;
    for (size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i]->keyNumber == number) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(BoardEndToEnd, TheFreshBoardLeadsToAMergeABoxAndTheFirstSlotInAFewTaps) {
    GameHarness game{GameHarness::afterTutorial()};
    ASSERT_TRUE(game.game().is_object()) << game.why();
    game.seconds(1.0);  // the first box slides in
    const float start = dollars(game.game());

    // Four keys on top of the second slot complete the first one.
    ASSERT_TRUE(game.tap("KeySlot_1")) << game.why();
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    game.seconds(1.0);
    json g = game.game();
    ASSERT_TRUE(g["slots"][0]["completed"].get<bool>()) << g["slots"].dump();
    ASSERT_TRUE(game.click("MergeButton")) << game.why();
    game.seconds(1.5);
    g = game.game();
    EXPECT_EQ(keysOf(g, 0), (V{1, 1}));
    const float afterMerge = dollars(g);
    EXPECT_GT(afterMerge, start);

    // Feed the first box from slots whose top kind it asks for, until it has had all its keys.
    ASSERT_TRUE(g["box"].is_object());
    const int firstBox = g["predefinedBoxIndex"].get<int>();
    for (int round = 0; round < 4 && game.game()["predefinedBoxIndex"].get<int>() == firstBox;
         ++round) {
        g = game.game();
        const int wanted = kindOfNumber(g["box"]["locks"][0].get<int>());
        int feeder = -1;
        for (int i = 0; i < 4 && feeder < 0; ++i)
            if (!keysOf(g, i).empty() && keysOf(g, i).back() == wanted) feeder = i;
        ASSERT_GE(feeder, 0) << g.dump();
        ASSERT_TRUE(game.tap("KeySlot_" + std::to_string(feeder))) << game.why();
        ASSERT_TRUE(game.tap("Box")) << game.why();
        game.seconds(1.0);
    }
    EXPECT_EQ(game.game()["predefinedBoxIndex"].get<int>(), firstBox + 1);
    game.seconds(3.0);
    g = game.game();
    EXPECT_GT(dollars(g), afterMerge);

    // The first locked slot is affordable now; a tap on it buys it.
    ASSERT_FALSE(g["slots"][4]["unlocked"].get<bool>());
    const float beforeBuy = dollars(g);
    ASSERT_TRUE(game.tap("KeySlot_4")) << game.why();
    game.seconds(0.5);
    g = game.game();
    EXPECT_TRUE(g["slots"][4]["unlocked"].get<bool>()) << "balance " << beforeBuy;
    EXPECT_EQ(dollars(g), beforeBuy - 40.f);

    game.seconds(0.5);
    const json before = game.game()["slots"];
    game.pause();
    ASSERT_TRUE(game.relaunch()) << game.why();
    g = game.game();
    EXPECT_TRUE(g["slots"][4]["unlocked"].get<bool>());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(g["slots"][i]["keys"], before[i]["keys"]) << i;
    EXPECT_EQ(platform::scenes().findObject("KeySlotLock_4"), nullptr);  // its lock stays hidden
    EXPECT_NE(platform::scenes().findObject("KeySlotLock_5"), nullptr);
}

TEST(BoardEndToEnd, ASavedBoardThatNoLongerFitsKeepsWhatIsValid) {
    GameHarness game{GameHarness::afterTutorial()};
    ASSERT_TRUE(game.game().is_object()) << game.why();
    const int kinds = static_cast<int>(KeyGenerator::I().allKeyDataList.size());
    const int slots = kktest::slotCount(game.game());
    std::vector<KeySlotData> board(static_cast<size_t>(slots) + 2, KeySlotData{true, {}});
    board[0] = {true, {2, kinds, 2, -5, 2}};
    board[1] = {true, V(14, 3)};
    board[static_cast<size_t>(slots)] = {true,
                                         {1, 1}};  // a record for a slot the board does not have
    kktest::writeBoard(board);
    platform::saveStore().saveRecord("keySlotData_2", json::array({"not", "a", "record"}));
    ASSERT_TRUE(game.relaunch()) << game.why();

    const json g = game.game();
    ASSERT_EQ(kktest::slotCount(g), slots);
    EXPECT_EQ(keysOf(g, 0), (V{2, 2, 2}));
    EXPECT_EQ(keysOf(g, 1), V(10, 3));
    EXPECT_TRUE(g["slots"][1]["completed"].get<bool>());
    EXPECT_EQ(keysOf(g, 2), (V{2, 2, 2, 1, 1}));  // the designed fresh slot
    // The game plays on: the completed slot merges.
    ASSERT_TRUE(game.click("MergeButton")) << game.why();
    game.seconds(1.5);
    EXPECT_EQ(keysOf(game.game(), 1), (V{4, 4}));
}
