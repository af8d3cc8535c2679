// The shuffle button says what it does, and a player's first shuffle waits for a second tap.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/GameHarnessSupport.h"
#include "support/GameHarness.h"

namespace {

// Every slot bought and full of mixed keys: no blank is free, so the shuffle is offered.
std::vector<KeySlotData> fullBoard() {
    std::vector<KeySlotData> board;
    for (int s = 0; s < 10; ++s) board.push_back(kktest::mixed(10, s % 3, 3 + s % 4));
    return board;
}

std::vector<std::vector<int>> contents(const nlohmann::json& game) {
    std::vector<std::vector<int>> out;
    for (int s = 0; s < kktest::slotCount(game); ++s) out.push_back(kktest::keysOf(game, s));
    return out;
}

TEST(ShuffleConfirmation, SaysWhatItDoesAsksBeforeTheFirstShuffleAndNotAgainAfterIt) {
    kktest::GameHarness game{kktest::GameHarness::afterTutorial()};
    kktest::writeBoard(fullBoard());
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    // A press with nowhere to deal gives the button's place to the shuffle.
    game.click("GetKeyButton");
    game.frames(2);
    ASSERT_TRUE(game.game()["shuffleShown"].get<bool>());
    EXPECT_EQ(game.game()["shuffleHint"], "keeps your best keys, removes the rest");
    const auto before = contents(game.game());

    // The first tap only asks; an ask left unanswered lapses.
    ASSERT_TRUE(game.click("ShuffleButton")) << game.why();
    game.frames(1);
    EXPECT_TRUE(game.game()["shuffleAsking"].get<bool>());
    EXPECT_EQ(game.game()["shuffleHint"], "tap again to shuffle");
    EXPECT_EQ(contents(game.game()), before) << "a single tap shuffled";
    game.seconds(3.5);
    EXPECT_FALSE(game.game()["shuffleAsking"].get<bool>());
    EXPECT_EQ(game.game()["shuffleHint"], "keeps your best keys, removes the rest");

    // Asked again and answered: the board is shuffled.
    ASSERT_TRUE(game.click("ShuffleButton")) << game.why();
    game.frames(10);
    ASSERT_TRUE(game.click("ShuffleButton")) << game.why();
    game.seconds(2.0);
    EXPECT_NE(contents(game.game()), before);
    EXPECT_FALSE(game.game()["shuffleAsking"].get<bool>());

    // Confirmed once, and remembered across a launch: one tap shuffles from then on.
    game.quit();
    kktest::writeBoard(fullBoard());
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    game.click("GetKeyButton");
    game.frames(2);
    ASSERT_TRUE(game.game()["shuffleShown"].get<bool>());
    ASSERT_TRUE(game.click("ShuffleButton")) << game.why();
    game.seconds(2.0);
    EXPECT_NE(contents(game.game()), before);
}

}  // namespace
