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

using kktest::dollars;
using kktest::keysOf;

}  // namespace

TEST(BoardEndToEnd, TheFreshBoardLeadsToTwoMergesAndTheFirstSlotInAFewTaps) {
    GameHarness game{GameHarness::afterTutorial()};
    ASSERT_TRUE(game.game().is_object()) << game.why();
    game.seconds(1.0);  // the first box slides in
    const float start = dollars(game.game());

    // The 1s on top of slots 0 and 2 fill slot 1; its merge makes two 2s, and the 2s under
    // them fill it again.
    const auto move = [&game](int from, int to) {
        ASSERT_TRUE(game.tap("KeySlot_" + std::to_string(from))) << game.why();
        ASSERT_TRUE(game.tap("KeySlot_" + std::to_string(to))) << game.why();
        game.seconds(1.0);
    };
    for (int round = 0; round < 2; ++round) {
        move(0, 1);
        move(2, 1);
        json g = game.game();
        ASSERT_TRUE(g["slots"][1]["completed"].get<bool>()) << g["slots"].dump();
        ASSERT_TRUE(game.click("MergeButton")) << game.why();
        game.seconds(1.5);
        EXPECT_EQ(keysOf(game.game(), 1), V(2, round + 1));
    }
    json g = game.game();
    EXPECT_EQ(dollars(g), start + 2.f * KeyGenerator::I().incMoneyAmount);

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
    EXPECT_EQ(keysOf(g, 2), (V{2, 2, 2, 2, 1, 1, 0, 0}));  // the designed fresh slot
    // The game plays on: the completed slot merges.
    ASSERT_TRUE(game.click("MergeButton")) << game.why();
    game.seconds(1.5);
    EXPECT_EQ(keysOf(game.game(), 1), (V{4, 4}));
}
