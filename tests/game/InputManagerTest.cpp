// Taps on the board through the main camera: the selection's state table and its haptics.

#include <gtest/gtest.h>

#include "BoardWorld.h"

using boardtest::BoardWorld;
using boardtest::layout;
using boardtest::locked;
using boardtest::open;
using V = std::vector<int>;
using S = std::vector<std::string>;

namespace {

// Board: 0 = 1,5,5,5  1 = 5 with two free blanks  2 = empty  3 = full of 5s  4 = top 2
//        5 = locked   6 = empty
BoardContent tapBoard() {
    // Keys are listed from bottom to top and a slot holds ten. Slot 0 therefore offers a run of
    // three 5s, slot 1 with eight keys has room for two of them, and slot 3 with ten has room for
    // none.
    return layout({open({1, 5, 5, 5}), open({5, 5, 5, 5, 5, 5, 5, 5}), open({}), open(V(10, 5)),
                   open({2}), locked(30), open({})});
}

struct TapWorld : ::testing::Test {
    BoardWorld w{tapBoard()};
    void SetUp() override {
        w.start();
        // Taking the haptics also empties them, so what start-up played does not show up in a
        // test's first check.
        w.takeHaptics();
    }
    // Past the one-shot haptic's permission period, and past every landing.
    void rest() { w.seconds(1.0); }
    // Null when nothing is selected; the tests compare the address with the slot they tapped.
    KeySlot* selected() { return w.input().selectedKeySlot.get(); }
};

}  // namespace

TEST_F(TapWorld, TapOnASlotWithKeysSelectsItsTopRun) {
    ASSERT_TRUE(w.tapSlot(0));
    EXPECT_EQ(selected(), &w.slot(0));
    EXPECT_EQ(w.slot(0).selectedKeys.size(), 3u);
    EXPECT_TRUE(w.takeHaptics().empty());
}

TEST_F(TapWorld, TapsThatLeaveNothingSelected) {
    ASSERT_TRUE(w.tapSlot(2));  // empty
    EXPECT_EQ(selected(), nullptr);
    ASSERT_TRUE(w.tapSlot(5));  // locked: its lock is hit, too poor to buy
    EXPECT_EQ(selected(), nullptr);
    // Set by hand to stand for a slot whose keys are still moving.
    w.slot(0).isAvailable = false;
    ASSERT_TRUE(w.tapSlot(0));  // busy
    EXPECT_EQ(selected(), nullptr);
    EXPECT_TRUE(w.takeHaptics().empty());
}

TEST_F(TapWorld, TappingTheSelectedSlotAgainDropsItsRunSoftly) {
    ASSERT_TRUE(w.tapSlot(0));
    rest();
    ASSERT_TRUE(w.tapSlot(0));
    EXPECT_EQ(selected(), nullptr);
    EXPECT_TRUE(w.slot(0).selectedKeys.empty());
    EXPECT_EQ(w.takeHaptics(), S{"softImpact"});
    // The bare numbers in the log tell which way a second tap was decided: 1 same slot, 2 full, 3
    // other kind on top, 4 matching top, 5 empty slot.
    EXPECT_EQ(w.countLines("1"), 1);
    rest();
    EXPECT_TRUE(w.slot(0).isAvailable);
    for (auto& k : w.slot(0).keys) EXPECT_NEAR(k->object().localPosition().y, 0.f, 1e-4f);
}

TEST_F(TapWorld, RefusedMovesFailAndDropTheRun) {
    struct Case {
        int target;
        const char* line;
    };
    // Both cases run in one world, so the first refusal must leave slot 0 whole for the second.
    // Each log line is still counted once because the two cases write different numbers.
    for (const Case c :
         {Case{3, "2"}, Case{4, "3"}}) {  // full even though its top matches; other kind on top
        ASSERT_TRUE(w.tapSlot(0));
        rest();
        ASSERT_TRUE(w.tapSlot(c.target));
        EXPECT_EQ(selected(), nullptr);
        EXPECT_EQ(w.takeHaptics(), S{"failure"});
        EXPECT_EQ(w.countLines(c.line), 1);
        rest();
        EXPECT_EQ(w.keys(0), (V{1, 5, 5, 5}));
        EXPECT_TRUE(w.slot(0).isAvailable);
    }
}

TEST_F(TapWorld, MatchingSlotWithTwoFreeBlanksTakesTwoOfThree) {
    ASSERT_TRUE(w.tapSlot(0));
    rest();
    ASSERT_TRUE(w.tapSlot(1));
    EXPECT_EQ(w.takeHaptics(), S{"mediumImpact"});
    EXPECT_EQ(w.countLines("4"), 1);
    EXPECT_EQ(w.countLines("CHECK MERGE"), 1);
    rest();
    EXPECT_EQ(selected(), nullptr);  // cleared by the transfer when it ended
    // Three keys were selected but only two blanks were free: 8 + 2 fills slot 1 to ten, and one 5
    // stays behind on the 1.
    EXPECT_EQ(w.keys(0), (V{1, 5}));
    EXPECT_EQ(w.keys(1), V(10, 5));
    EXPECT_TRUE(w.slot(0).isAvailable);
    EXPECT_TRUE(w.slot(1).isAvailable);
}

TEST_F(TapWorld, EmptySlotTakesTheWholeRun) {
    ASSERT_TRUE(w.tapSlot(0));
    rest();
    ASSERT_TRUE(w.tapSlot(2));
    EXPECT_EQ(w.takeHaptics(), S{"mediumImpact"});
    EXPECT_EQ(w.countLines("5"), 1);
    EXPECT_EQ(selected(), nullptr);  // the move is decided: nothing stays selected
    rest();
    EXPECT_EQ(selected(), nullptr);
    EXPECT_EQ(w.keys(2), (V{5, 5, 5}));
}

TEST_F(TapWorld, BusyOrLockedSlotsLeaveTheSelectionAlone) {
    ASSERT_TRUE(w.tapSlot(0));
    rest();
    // Free, this slot would take the run, as the test before shows; only the busy flag keeps the
    // selection in place.
    w.slot(2).isAvailable = false;
    ASSERT_TRUE(w.tapSlot(2));
    ASSERT_TRUE(w.tapSlot(5));
    EXPECT_EQ(selected(), &w.slot(0));
    EXPECT_EQ(w.slot(0).selectedKeys.size(), 3u);
    EXPECT_TRUE(w.takeHaptics().empty());
}

TEST_F(TapWorld, APressOffTheBoardChangesNothing) {
    ASSERT_TRUE(w.tapSlot(0));
    w.engine().input().pressPointer({1.f, 1.f});  // bottom-left corner: beyond the board
    // Press and release get a frame each, so that the game sees both.
    w.frames(1);
    w.engine().input().releasePointer({1.f, 1.f});
    w.frames(1);
    EXPECT_EQ(selected(), &w.slot(0));
}

TEST_F(TapWorld, DroppingTheSelectionForOtherMoves) {
    ASSERT_TRUE(w.tapSlot(0));
    rest();
    w.input().SetSelectedSlotNull();
    EXPECT_EQ(selected(), nullptr);
    // This call forgets which slot was selected but leaves the slot's own list of selected keys
    // alone.
    EXPECT_EQ(w.slot(0).selectedKeys.size(), 3u);  // untouched

    // Pointed back at slot 0 by hand. Its three keys are still marked, so the second call has a
    // run to drop as well as a selection to clear.
    w.input().selectedKeySlot = w.slot(0).ref<KeySlot>();
    w.input().UnselectUncompletedKeySlot();
    EXPECT_EQ(selected(), nullptr);
    EXPECT_TRUE(w.slot(0).selectedKeys.empty());
}

// The cues only show and sound what the board decided: the same taps leave the same board and
// balance with the game scene's cue player as without it, and without it nothing is heard.
TEST(BoardCuesTest, TheSameTapsPlayTheSameGameWithAndWithoutTheCuePlayer) {
    struct Case {
        const char* what;
        std::vector<int> taps;  // slot indices, in order
        std::size_t haptics;    // heard with the cue player
    };
    const std::vector<Case> cases = {
        {"a move onto a matching run", {0, 1}, 1},
        {"a move onto an empty slot", {0, 2}, 1},
        {"a refused move onto another kind", {0, 4}, 1},
        {"a refused move onto a full slot", {0, 3}, 1},
        {"a run lifted and put back", {4, 4}, 1},
        {"a lock too dear to buy", {5}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<int>> boards[2];
        std::size_t haptics[2] = {0, 0};
        float dollars[2] = {0, 0};
        for (int heard = 0; heard < 2; ++heard) {
            BoardWorld w{tapBoard()};
            w.withCues = heard == 1;
            w.start();
            w.takeHaptics();
            for (int slot : c.taps) {
                ASSERT_TRUE(w.tapSlot(slot)) << c.what;
                w.seconds(1.0);
            }
            for (int i = 0; i < 7; ++i) boards[heard].push_back(w.keys(i));
            haptics[heard] = w.takeHaptics().size();
            dollars[heard] = w.dollars();
        }
        EXPECT_EQ(boards[0], boards[1]) << c.what;
        EXPECT_EQ(dollars[0], dollars[1]) << c.what;
        EXPECT_EQ(haptics[0], 0u) << c.what;
        EXPECT_EQ(haptics[1], c.haptics) << c.what;
    }
}
