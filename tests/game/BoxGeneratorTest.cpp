// The box sequence: predefined boxes first, then boxes made by rule; what is saved of it and
// how damaged saves are mended.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EconomyWorld.h"
#include "foundation/Keys.h"

namespace {

using econtest::box;
using econtest::boxesJson;
using econtest::economyJson;
using econtest::EconomyWorld;
using econtest::keysJson;
using Kestrune::SaveManager::Keys;
using nlohmann::json;
using V = std::vector<int>;

// One open slot without keys is enough here: these tests send locks their keys by hand, so no key
// has to lie on the board.
BoardContent board() {
    return boardtest::layout({boardtest::open({})});
}

// Five entries rather than the default three, so that a quit at index 2 leaves more predefined
// boxes to finish before the rule boxes begin. The last one pays 50, the base for the first rule
// box's money.
json fivePredefined() {
    return json::array({box(0, 10, {1}, {0}), box(0, 20, {1, 2}, {0}),
                        box(0, 30, {2, 2, 3}, {0, 1}), box(0, 40, {3}, {1}),
                        box(1, 50, {4, 4}, {2})});
}

// Takes the first `n` locks of the current box the way a slot's lock move does.
void sendLocks(EconomyWorld& w, int n) {
    Box* b = w.currentBox();
    ASSERT_NE(b, nullptr);
    // Stops early when the box runs out of locks, so an `n` above the lock count does no harm.
    for (int i = 0; i < n && !b->boxLockList.empty(); ++i) {
        BoxLock* lock = b->boxLockList.front().get();
        // The front lock is sent each time, so its position in the predefined list is 0 as well.
        // The call names a position and no box, so it has to come before the index moves on to the
        // next box.
        if (b->isPreDefinedBox) w.boxes().RemoveLockFromPreDefinedBoxList(0);
        b->RemoveLockFromList(*lock);
        // The index advances with the last lock, before the flap opens. A quit between the two
        // therefore resumes at the next box.
        if (b->IsBoxCompleted() && b->isPreDefinedBox) w.boxes().IncreasePreDefinedBoxIndex();
        // Pays at the last lock too. Unlike feedCurrentBox, this helper neither opens the flap nor
        // lets time pass, which leaves the box in the state between feed and opening.
        if (b->IsBoxCompleted()) w.awardIfOpened(*b);
        lock->MoveBodyMeshAndRotateKey();
    }
}

TEST(BoxSequence, PredefinedBoxesComeFirstThenEachRuleBoxPaysOneIncrementMore) {
    EconomyWorld w(board());
    w.start();
    // Rule boxes continue from the last predefined box's money in steps of kIncrease: 40 + 15 =
    // 55, then 70, then 85. Places come from the template (6 for Small, 12 for Large) and may
    // exceed the locks, as with the third box's 3 locks in 12 places.
    struct Expect {
        bool predefined;
        int money;
        int locks;
        int places;
    } expected[] = {{true, 20, 2, 6},   {true, 30, 2, 6},   {true, 40, 3, 12},
                    {false, 55, 8, 12}, {false, 70, 8, 12}, {false, 85, 12, 12}};
    float dollars = w.dollars();
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        Box* b = w.currentBox();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isPreDefinedBox, expected[i].predefined);
        EXPECT_EQ(b->earnedMoneyAmount, expected[i].money);
        EXPECT_EQ(static_cast<int>(b->boxLockList.size()), expected[i].locks);
        EXPECT_EQ(static_cast<int>(b->boxLockSlotList.size()), expected[i].places);
        // The first rule box stands at i = 3 and has already counted itself, hence i - 2 = 1.
        EXPECT_EQ(w.boxes().GetGeneratedBoxByAlgorithmCount(),
                  expected[i].predefined ? 0 : static_cast<int>(i) - 2);
        // The saved counter has to match while the box still stands, not just once it is finished.
        EXPECT_EQ(platform::saveStore().loadInt(Keys::GENERATED_BOX_COUNT_BY_ALGORITHM, 0),
                  w.boxes().GetGeneratedBoxByAlgorithmCount());
        w.feedCurrentBox();
        dollars += static_cast<float>(expected[i].money);
        EXPECT_EQ(w.dollars(), dollars);
        EXPECT_EQ(w.analytics("unlocked_box_").size(), i + 1);
    }
    // Three rule boxes are checked in the loop, and feeding the last of them brings a fourth.
    EXPECT_EQ(w.countLines("NORMAL ALGORITHM BOX GENERATED"), 4);
    EXPECT_EQ(w.countLines("SAVED BOX GENERATED"), 0);
}

TEST(BoxSequence, RuleBoxesAskForPairsDownFromTwoAboveTheUnlockedKinds) {
    EconomyWorld w(board(), keysJson(), economyJson(),
                   boxesJson(json::array({box(0, 20, {1}, {0})})));
    w.start();
    // Set while the predefined box stands, before a rule box is made. With 6 unlocked the highest
    // lock index is 6 + 2 = 8, and pairs go down from there: four pairs end at 5, six pairs end at
    // 3.
    w.generator().unlockedKeyNumber = 6;
    w.generator().PutProgressionInState();
    std::set<int> rewardKinds;
    for (int i = 0; i < 3; ++i) {
        w.feedCurrentBox();
        const V rewards = w.rewardIndices();
        EXPECT_EQ(rewards.size(), 4u);  // every reward place is filled
        // The first two rule boxes have 8 locks and draw rewards from kinds 0 and 1. The third has
        // 12 locks and may also hold kind 2. The checks set an upper bound and do not demand that
        // a given kind turns up.
        if (i < 2) {
            EXPECT_EQ(w.lockIndices(), (V{8, 8, 7, 7, 6, 6, 5, 5}));
            for (int r : rewards) EXPECT_LT(r, 2);
        } else {
            EXPECT_EQ(w.lockIndices(), (V{8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3}));
            rewardKinds.insert(rewards.begin(), rewards.end());
        }
    }
    for (int r : rewardKinds) EXPECT_LE(r, 2);
    // The lock numbers feed the dealing pool.
    EXPECT_EQ(w.boxes().GetMaxBoxLockKeyValue(), 9);
}

TEST(BoxSequence, ARuleBoxAskingBeyondTheLockCatalogueTakesItsHighestKind) {
    // The last argument ends the lock catalogue at index 9, while the key catalogue keeps its 20
    // kinds.
    EconomyWorld w(board(), keysJson(), economyJson(),
                   boxesJson(json::array({box(0, 20, {1}, {0})}), 9));
    w.start();
    w.generator().unlockedKeyNumber = 9;
    w.generator().PutProgressionInState();
    w.feedCurrentBox();
    // With 9 unlocked the rule asks for 11, 11, 10, 10, 9, 9, 8, 8. The 11s and 10s lie past the
    // catalogue's end and become 9, which makes six 9s and leaves the two 8s.
    EXPECT_EQ(w.lockIndices(), (V{9, 9, 9, 9, 9, 9, 8, 8}));
    EXPECT_TRUE(w.logged(platform::LogLevel::Warning, "outside the lock catalogue"));
}

TEST(BoxSequence, ARuleBoxIsRebuiltAfterARestartWithItsRemainingLocks) {
    EconomyWorld w(board(), keysJson(), economyJson(),
                   boxesJson(json::array({box(0, 20, {1}, {0})})));
    w.start();
    // A count of 2 makes the next rule box the third. It is written to the store directly and
    // takes effect with the relaunch.
    platform::saveStore().saveInt(Keys::GENERATED_BOX_COUNT_BY_ALGORITHM,
                                  2);  // the next box has 12 locks
    w.relaunch();
    // Set again because the relaunch opened a new session.
    w.generator().unlockedKeyNumber = 6;
    w.generator().PutProgressionInState();
    w.feedCurrentBox();
    ASSERT_EQ(w.lockIndices().size(), 12u);
    sendLocks(w, 7);
    w.settle();
    const V locks = w.lockIndices();
    const V rewards = w.rewardIndices();
    const int money = w.currentBox()->earnedMoneyAmount;
    ASSERT_EQ(locks.size(), 5u);
    w.quit();

    w.relaunch();
    EXPECT_EQ(w.countLines("SAVED BOX GENERATED"), 1);
    ASSERT_NE(w.currentBox(), nullptr);
    EXPECT_FALSE(w.currentBox()->isPreDefinedBox);
    EXPECT_EQ(w.lockIndices(), locks);
    EXPECT_EQ(w.rewardIndices(), rewards);
    EXPECT_EQ(w.currentBox()->earnedMoneyAmount, money);
    // The template's 12 places come back although 5 locks are left.
    EXPECT_EQ(w.currentBox()->boxLockSlotList.size(), 12u);
    // The saved 2 plus this box, counted when it was first made. Rebuilding it must not count it
    // again, or the boxes after it would pay too much.
    EXPECT_EQ(w.boxes().GetGeneratedBoxByAlgorithmCount(), 3);
    // The one after it is made by rule again.
    w.feedCurrentBox();
    // Log lines are counted per session: the rule box made before the quit does not show here.
    EXPECT_EQ(w.countLines("NORMAL ALGORITHM BOX GENERATED"), 1);
    EXPECT_EQ(w.boxes().GetGeneratedBoxByAlgorithmCount(), 4);
}

TEST(BoxSequence, APredefinedBoxComesBackWithoutTheLocksItLost) {
    EconomyWorld w(board());
    w.start();
    w.feedCurrentBox();
    w.feedCurrentBox();
    ASSERT_EQ(w.lockIndices(), (V{3, 3, 2}));
    sendLocks(w, 2);
    w.settle();
    // A pause followed by a relaunch, with no quit between them: the remaining locks have to be in
    // the store by then.
    w.pause();
    w.relaunch();
    EXPECT_EQ(w.boxes().GetPredefinedBoxIndex(), 2);
    ASSERT_NE(w.currentBox(), nullptr);
    EXPECT_TRUE(w.currentBox()->isPreDefinedBox);
    EXPECT_EQ(w.lockIndices(), (V{2}));
    EXPECT_EQ(w.currentBox()->earnedMoneyAmount, 40);
}

TEST(BoxSequence, ThePredefinedBoxCurrentAtQuitIsRebuiltOnceWhenTheRuleBoxesBegin) {
    EconomyWorld w(board(), keysJson(), economyJson(), boxesJson(fivePredefined()));
    w.start();
    w.feedCurrentBox();
    w.feedCurrentBox();
    ASSERT_EQ(w.boxes().GetPredefinedBoxIndex(), 2);
    w.quit();
    w.relaunch();
    ASSERT_EQ(w.lockIndices(), (V{2, 2, 3}));
    const V rewards = w.rewardIndices();
    // Finishes predefined boxes 2, 3 and 4. The box that stood at the quit then comes once more
    // from its saved record, with its full locks and its own 30, before the first rule box.
    for (int i = 2; i < 5; ++i) w.feedCurrentBox();
    EXPECT_EQ(w.countLines("SAVED BOX GENERATED"), 1);
    EXPECT_EQ(w.lockIndices(), (V{2, 2, 3}));
    EXPECT_EQ(w.rewardIndices(), rewards);
    EXPECT_EQ(w.currentBox()->earnedMoneyAmount, 30);
    EXPECT_EQ(w.currentBox()->boxLockSlotList.size(), 6u);
    EXPECT_EQ(w.boxes().GetGeneratedBoxByAlgorithmCount(), 0);
    w.feedCurrentBox();
    EXPECT_EQ(w.countLines("NORMAL ALGORITHM BOX GENERATED"), 1);
    // The rebuilt box left the count at 0, so the first rule box pays 50 + 15 = 65.
    EXPECT_EQ(w.currentBox()->earnedMoneyAmount, 50 + econtest::kIncrease);
}

TEST(BoxSequence, QuittingBeforeAFinishedBoxOpensKeepsItsMoneyAndForgetsTheBox) {
    EconomyWorld w(board());
    w.start();
    const float before = w.dollars();
    sendLocks(w, 2);  // the last key is still flying: the box has not opened yet
    w.quit();
    // A finished box has no lock left to feed, so no record of it may remain to be rebuilt.
    EXPECT_FALSE(platform::saveStore().keyExists(Keys::GENERATED_BOX_DATA));
    EXPECT_EQ(w.dollars(), before + 20);
    // The flap opening later does not pay again.
    w.currentBox()->OpenFlap();
    w.settle();
    EXPECT_EQ(w.dollars(), before + 20);
    w.relaunch();
    EXPECT_EQ(w.dollars(), before + 20);
    EXPECT_EQ(w.boxes().GetPredefinedBoxIndex(), 1);
    EXPECT_EQ(w.currentBox()->earnedMoneyAmount, 30);
}

TEST(BoxSequence, ThePredefinedIndexStopsAtTheEndOfTheSequence) {
    EconomyWorld w(board(), keysJson(), economyJson(),
                   boxesJson(json::array({box(0, 20, {1}, {0})})));
    w.start();
    w.boxes().IncreasePreDefinedBoxIndex();
    // Index 1 is one past the only entry and means the predefined boxes are used up. A further
    // increase must not go beyond it.
    EXPECT_EQ(w.boxes().GetPredefinedBoxIndex(), 1);
    w.boxes().IncreasePreDefinedBoxIndex();
    EXPECT_EQ(w.boxes().GetPredefinedBoxIndex(), 1);
}

TEST(BoxSequence, TheHighestLockNumberIsZeroOnceEveryLockIsSent) {
    EconomyWorld w(board());
    w.start();
    // Both locks have data index 1, which asks for key number 2. Key numbers start at 1, so 0 is
    // free to mean that no lock is left.
    EXPECT_EQ(w.boxes().GetMaxBoxLockKeyValue(), 2);
    sendLocks(w, 2);
    EXPECT_EQ(w.boxes().GetMaxBoxLockKeyValue(), 0);
    EXPECT_EQ(w.boxes().GetRewardListIndex(nullptr), -1);
}

TEST(BoxSaves, SavedIndicesOutsideTheCataloguesAreDroppedWithAWarning) {
    // Bad entries are dropped one by one and the rest keep their order: {5, 99, -1, 4} becomes {5,
    // 4} in a catalogue of 0 to 19. A record is given up as a whole when it cannot be read or when
    // no lock survives.
    struct Case {
        const char* name;
        json saved;    // under "generatedBoxData_"
        bool rebuilt;  // else a new rule box is made
        V locks;
        V rewards;
        int money;
    } cases[] = {
        {"lock and reward indices out of range",
         {{"boxTypeIndex", 1},
          {"earnedMoneyAmount", 70},
          {"boxLockDataIndexList", {5, 99, -1, 4}},
          {"boxRewardDataIndexList", {0, 7, 2}}},
         true,
         {5, 4},
         {0, 2},
         70},
        {"unknown template and negative money",
         {{"boxTypeIndex", 9},
          {"earnedMoneyAmount", -5},
          {"boxLockDataIndexList", {3}},
          {"boxRewardDataIndexList", json::array()}},
         true,
         {3},
         {},
         0},
        {"no usable lock",
         {{"boxTypeIndex", 1}, {"earnedMoneyAmount", 70}, {"boxLockDataIndexList", {40, 41}}},
         false,
         {},
         {},
         0},
        {"not a record", json("garbage"), false, {}, {}, 0},
        {"wrong field type", {{"boxTypeIndex", "one"}}, false, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EconomyWorld w(board(), keysJson(), economyJson(),
                       boxesJson(json::array({box(0, 20, {1}, {0})})));
        w.start();
        // Index 1 puts the player past the single predefined box. Otherwise that box would stand
        // at start and the saved record would not be used yet.
        platform::saveStore().saveInt(Keys::PRE_DEFINED_BOX_INDEX, 1);
        platform::saveStore().saveRecord(Keys::GENERATED_BOX_DATA, c.saved);
        w.relaunch();
        EXPECT_TRUE(w.logged(platform::LogLevel::Warning, "BoxGenerator"));
        ASSERT_NE(w.currentBox(), nullptr);
        if (c.rebuilt) {
            EXPECT_EQ(w.countLines("SAVED BOX GENERATED"), 1);
            EXPECT_EQ(w.lockIndices(), c.locks);
            EXPECT_EQ(w.rewardIndices(), c.rewards);
            EXPECT_EQ(w.currentBox()->earnedMoneyAmount, c.money);
        } else {
            EXPECT_EQ(w.countLines("NORMAL ALGORITHM BOX GENERATED"), 1);
            EXPECT_FALSE(w.lockIndices().empty());
        }
    }
}

TEST(BoxSaves, DamagedPredefinedRecordsKeepWhatIsValid) {
    EconomyWorld w(board());
    w.start();
    platform::saveStore().saveRecord(Keys::PRE_DEFINED_BOX_DATA + "0", json("garbage"));
    // Lock 77 is dropped and 2 stays. The saved list replaces the designer's {2, 1} instead of
    // being merged with it.
    platform::saveStore().saveRecord(
        Keys::PRE_DEFINED_BOX_DATA + "1",
        {{"boxTypeIndex", 0}, {"earnedMoneyAmount", 30}, {"boxLockDataIndexList", {77, 2}}});
    platform::saveStore().saveRecord(
        Keys::PRE_DEFINED_BOX_DATA + "2",
        {{"boxTypeIndex", 1}, {"earnedMoneyAmount", 40}, {"boxLockDataIndexList", {-4}}});
    w.relaunch();
    // Box 0 keeps the designer's entry.
    EXPECT_EQ(w.lockIndices(), (V{1, 1}));
    w.feedCurrentBox();
    EXPECT_EQ(w.lockIndices(), (V{2}));
    EXPECT_TRUE(w.currentBox()->isPreDefinedBox);
    // Box 2 has no lock left: it is passed over instead of standing there for ever.
    w.feedCurrentBox();
    EXPECT_FALSE(w.currentBox()->isPreDefinedBox);
    EXPECT_EQ(w.countLines("NORMAL ALGORITHM BOX GENERATED"), 1);
}

TEST(BoxSaves, SavedCountersOutsideTheirRangesAreRepaired) {
    // The index is held to 0 to 3, where 3 means past the three default boxes, and the count to 0
    // to 100000000. For the large counts, 143165577 * 15 = 2147483655 is already above the int
    // maximum of 2147483647, while 40 + 15 * 100000001 = 1500000055 still fits.
    struct Case {
        int index;
        int count;
        int indexAfter;
        int countAfter;
    } cases[] = {{-2, 0, 0, 0},
                 {50, -3, 3, 0},
                 {1, 4, 1, 4},
                 // Counts a player never reaches, once the box money's overflow into a debt.
                 {50, 143165577, 3, 100000000},
                 {50, 2147483647, 3, 100000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EconomyWorld w(board());
        w.start();
        platform::saveStore().saveInt(Keys::PRE_DEFINED_BOX_INDEX, c.index);
        platform::saveStore().saveInt(Keys::GENERATED_BOX_COUNT_BY_ALGORITHM, c.count);
        w.relaunch();
        EXPECT_EQ(w.boxes().GetPredefinedBoxIndex(), c.indexAfter);
        // A rule box made at start counts itself.
        EXPECT_EQ(w.boxes().GetGeneratedBoxByAlgorithmCount(),
                  c.countAfter + (c.indexAfter >= 3 ? 1 : 0));
        if (const Box* box = w.currentBox()) {
            EXPECT_GE(box->earnedMoneyAmount, 0);
        }
        // A repaired count is reported once, with both values. The count of 4 is in range and
        // passes unchanged.
        if (c.count != c.countAfter) {
            EXPECT_EQ(w.countLines("Save key \"generatedBoxCountByAlgorithm_\" holds " +
                                   std::to_string(c.count) + ", outside 0 to 100000000; using " +
                                   std::to_string(c.countAfter) + "."),
                      1);
        }
    }
}

}  // namespace
