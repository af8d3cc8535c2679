// The grid: merging, combos, retirement of the lowest kind, saving and restoring the board,
// and the damaged or mismatched saves it must survive.

#include <gtest/gtest.h>

#include "BoardWorld.h"

using boardtest::BoardWorld;
using boardtest::kComboBonus;
using boardtest::kIncMoney;
using boardtest::layout;
using boardtest::locked;
using boardtest::open;
using V = std::vector<int>;

namespace {

// Builds small boards, seeds save records where needed, and checks what the grid does with them
// when it starts, merges, retires kinds and saves. Seeding comes before start(), because starting
// is what reads the save. Many checks come in two stages: once right after the call, for what is
// decided at once, and again after settle(), when the movement has ended and slots are available
// again. Key lists run from the bottom of the slot to the top, and ten keys fill a slot. The
// helper here lists the blanks that have a child, which shows that the scene objects agree with
// the key list.
V occupiedBlanks(KeySlot& slot) {
    V out;
    for (size_t i = 0; i < slot.keyBlanks.size(); ++i)
        if (slot.keyBlanks[i]->childCount() > 0) out.push_back(static_cast<int>(i));
    return out;
}

}  // namespace

// The ten keys are lifted and the slot turns unavailable within the call itself, while the two new
// keys, the money and the emptied completed list are checked after the movement. The lone 3 in the
// second slot guards against a merge that touches slots that are not complete.
TEST(GridMerge, OneCompletedSlotCollapsesIntoTwoKeysOfTheNextKindAndPaysOnce) {
    BoardWorld w(layout({open(V(10, 3)), open({3})}));
    w.start();
    ASSERT_EQ(w.grid().completedKeySlotList.size(), 1u);
    w.grid().StartMergeForAllCompletedKeySlot();
    EXPECT_EQ(w.grid().lastSavedCompletedKeySlotCount, 1);
    EXPECT_EQ(w.slot(0).selectedKeys.size(), 10u);
    EXPECT_FALSE(w.slot(0).isAvailable);
    w.settle();
    EXPECT_EQ(w.keys(0), (V{4, 4}));
    // The key list alone would not reveal a new key parented to the wrong blank, so the two
    // results must sit on blanks 0 and 1.
    EXPECT_EQ(occupiedBlanks(w.slot(0)), (V{0, 1}));
    EXPECT_TRUE(w.slot(0).isAvailable);
    EXPECT_TRUE(w.grid().completedKeySlotList.empty());
    EXPECT_FALSE(w.slot(0).completedCircle->activeSelf());
    EXPECT_EQ(w.dollars(), static_cast<float>(kIncMoney));  // no combo for a single slot
    EXPECT_EQ(w.keys(1), V{3});
}

// Three merges pay three incomes, and the combo adds two bonuses, one fewer than the number of
// slots. That is why a single slot earns no bonus. The kinds differ from slot to slot, so the
// combo depends on how many merge together and not on matching kinds.
TEST(GridMerge, ThreeSlotsTogetherPayTheComboOnceForTheLastOne) {
    BoardWorld w(layout({open(V(10, 1)), open(V(10, 2)), open(V(10, 3))}));
    w.start();
    ASSERT_EQ(w.grid().completedKeySlotList.size(), 3u);
    w.grid().StartMergeForAllCompletedKeySlot();
    EXPECT_EQ(w.grid().lastSavedCompletedKeySlotCount, 3);
    w.settle();
    EXPECT_EQ(w.keys(0), (V{2, 2}));
    EXPECT_EQ(w.keys(1), (V{3, 3}));
    EXPECT_EQ(w.keys(2), (V{4, 4}));
    EXPECT_EQ(w.dollars(), static_cast<float>(3 * kIncMoney + 2 * kComboBonus));
}

// Slot 0 is selected by hand to show that the press ends before it reaches the step that clears
// the selection. With a completed slot on the board the same press does clear it.
TEST(GridMerge, WithoutCompletedSlotsThePressDoesNothing) {
    BoardWorld w(layout({open({1, 1}), open({})}));
    w.start();
    w.slot(0).Select();
    w.input().selectedKeySlot = w.slot(0).ref<KeySlot>();
    w.grid().StartMergeForAllCompletedKeySlot();
    EXPECT_EQ(w.input().selectedKeySlot.get(), &w.slot(0));  // the selection is not even dropped
    w.settle();
    EXPECT_EQ(w.dollars(), 0.f);
}

// The extra presses fall at two different moments of the same merge, 0.25 and 0.35 seconds in.
// Neither may pay again or add to the two resulting keys.
TEST(GridMerge, ASecondPressWhileMergingPaysNothingMore) {
    BoardWorld w(layout({open(V(10, 2))}));
    w.start();
    w.grid().StartMergeForAllCompletedKeySlot();
    w.seconds(0.25);  // lifted, flights about to start
    w.grid().StartMergeForAllCompletedKeySlot();
    w.seconds(0.1);
    w.grid().StartMergeForAllCompletedKeySlot();
    w.settle();
    EXPECT_EQ(w.keys(0), (V{3, 3}));
    EXPECT_EQ(w.dollars(), static_cast<float>(kIncMoney));
}

// The tap has already lifted the ten keys as the selected run before the merge selects them
// itself. The merge has to let go of the input's selection and still produce exactly two keys, or
// a later tap would act on a run that no longer exists.
TEST(GridMerge, SelectedCompletedSlotMergesWithItsLiftedRun) {
    BoardWorld w(layout({open(V(10, 5)), open({1})}));
    w.start();
    ASSERT_TRUE(w.tapSlot(0));
    ASSERT_EQ(w.input().selectedKeySlot.get(), &w.slot(0));
    w.grid().StartMergeForAllCompletedKeySlot();
    EXPECT_FALSE(w.input().selectedKeySlot);
    w.settle();
    EXPECT_EQ(w.keys(0), (V{6, 6}));
}

// Kind 3 has no successor here, so a plain step to the next index would leave the catalogue. The
// result stays at 3, the income is still paid and the slot becomes available again.
TEST(GridMerge, TheHighestKindMergesIntoItselfWithoutLosingTheMoney) {
    // Four kinds: index 3 is the last one of the catalogue.
    BoardWorld w(layout({open(V(10, 3))}), 4);
    w.start();
    w.grid().StartMergeForAllCompletedKeySlot();
    w.settle();
    EXPECT_EQ(w.keys(0), (V{3, 3}));
    EXPECT_EQ(w.dollars(), static_cast<float>(kIncMoney));
    EXPECT_TRUE(w.slot(0).isAvailable);
    EXPECT_TRUE(w.logged(platform::LogLevel::Warning, "Highest key kind merged"));
}

// With the minimum at 5, kinds 0 to 4 are retired. For 4, 6, 4, 6 both 4s go and the two 6s move
// down to blanks 0 and 1. The list is right as soon as the call returns; the movement that closes
// the gaps comes after it.
TEST(GridRetirement, RetiredKeysAreRemovedAndGapsClosed) {
    struct Case {
        V keys, after;
        bool resorts;
    };
    const Case cases[] = {
        {{6, 6, 4, 4}, {6, 6}, false},  // retired keys on top: nothing else moves
        {{4, 6, 6}, {6, 6}, true},      // below others: the rest lifts and settles from blank 0
        {{4, 6, 4, 6}, {6, 6}, true},  {{4, 4}, {}, false},
        {{5, 6}, {5, 6}, false},  // index 5 is still dealt
    };
    for (const Case& c : cases) {
        BoardWorld w(layout({open(c.keys)}));
        // Five kinds retired: sixteen unlocked.
        w.engine().local().saveStore().saveInt(Kestrune::SaveManager::Keys::UNLOCKED_KEY_NUMBER,
                                               16);
        w.engine().local().saveStore().saveInt(
            Kestrune::SaveManager::Keys::MIN_SPAWNABLE_KEY_NUMBER, 5);
        w.start();
        // Confirms that the seeded minimum was taken over at start. Otherwise the cases below
        // would be testing a different limit.
        ASSERT_EQ(w.generator().minSpawnableKeyIndex, 5);
        w.grid().CheckDestroyDeletedKeys();
        EXPECT_EQ(w.keys(0), c.after);
        // A slot is held busy only when surviving keys have to move. Removing keys from the top,
        // or emptying the slot, leaves it available at once.
        EXPECT_EQ(w.slot(0).isAvailable, !c.resorts);
        w.settle();
        EXPECT_EQ(w.keys(0), c.after);
        V expectedBlanks;
        for (size_t i = 0; i < c.after.size(); ++i) expectedBlanks.push_back(static_cast<int>(i));
        EXPECT_EQ(occupiedBlanks(w.slot(0)), expectedBlanks);
        EXPECT_TRUE(w.slot(0).isAvailable);
        // The line is logged once for a slot that lost keys, even when they came from separate
        // places as in 4, 6, 4, 6, and not at all when nothing was removed.
        EXPECT_EQ(w.countLines("TEST GRIDDE"), c.after == c.keys ? 0 : 1);
    }
}

TEST(GridRetirement, WithMinimumZeroNothingIsRetired) {
    BoardWorld w(layout({open({0, 0, 1})}));
    w.start();
    w.grid().CheckDestroyDeletedKeys();
    w.settle();
    EXPECT_EQ(w.keys(0), (V{0, 0, 1}));
}

// The retirement is requested once, in the middle of a transfer. Removing keys then would pull
// them out from under the move, so both slots keep theirs for now. The 4s are gone after settling
// without a second request from the test, so the grid has to remember the work or take it up
// again.
TEST(GridRetirement, ABusySlotKeepsItsRetiredKeysUntilItIsAtRest) {
    BoardWorld w(layout({open({6, 4, 4}), open({})}));
    w.engine().local().saveStore().saveInt(Kestrune::SaveManager::Keys::UNLOCKED_KEY_NUMBER, 16);
    w.engine().local().saveStore().saveInt(Kestrune::SaveManager::Keys::MIN_SPAWNABLE_KEY_NUMBER,
                                           5);
    w.start();
    w.slot(0).Select();
    w.seconds(0.3);
    w.slot(1).GetTheKeys(w.slot(0));  // the two 4s are on their way
    w.grid().CheckDestroyDeletedKeys();
    // Both slots are busy with the move: the first 4 has left, the second is still to go.
    EXPECT_EQ(w.keys(1), V{4});
    EXPECT_EQ(w.keys(0), (V{6, 4}));
    w.settle();
    EXPECT_TRUE(w.keys(1).empty());
    EXPECT_EQ(w.keys(0), V{6});
    EXPECT_TRUE(w.slot(0).isAvailable);
    EXPECT_TRUE(w.slot(1).isAvailable);
}

// Locked slots stay out of the blank count: 3 keys leave 7 blanks, the full slot 0 and the empty
// one 10, making 17. Counting the two locked slots would add 20 more. The full slot is unlocked
// but has no place among the slots with a blank.
TEST(GridQueries, CountsOverTheBoard) {
    BoardWorld w(layout({open({1, 1, 1}), locked(30), open(V(10, 2)), locked(60), open({})}));
    w.start();
    EXPECT_EQ(w.grid().GetFirstLockedKeySlot(), &w.slot(1));
    EXPECT_EQ(w.grid().GetUnlockedKeySlotList().size(), 3u);
    EXPECT_EQ(w.grid().GetTotalEmptyKeyBlankCount(), 7 + 0 + 10);
    EXPECT_EQ(w.grid().GetAllKeyCount(), 13);
    auto withBlank = w.grid().KeySlotWithBlank();
    ASSERT_EQ(withBlank.size(), 2u);
    EXPECT_EQ(withBlank[0].get(), &w.slot(0));
    EXPECT_EQ(withBlank[1].get(), &w.slot(4));
}

// ---- saving and restoring ----

TEST(GridSave, FreshInstallIsTheDesignedBoard) {
    BoardWorld w(layout({open({0, 1, 2}), open({}), locked(40)}));
    w.start();
    EXPECT_EQ(w.keys(0), (V{0, 1, 2}));
    EXPECT_TRUE(w.slot(1).isUnlocked);
    EXPECT_FALSE(w.slot(2).isUnlocked);
    EXPECT_TRUE(w.slot(2).lockObject->object().activeSelf());
    EXPECT_FALSE(w.slot(0).lockObject->object().activeSelf());
}

// The expected lists are read from the board once the move has settled, so the comparison covers
// whatever state the move left and not the designed one.
TEST(GridSave, PauseSavesAndARelaunchRestoresTheBoardExactly) {
    BoardWorld w(layout({open({0, 1, 2}), open({5, 5}), locked(40), locked(80)}));
    w.start();
    w.slot(0).Select();
    w.seconds(0.3);
    w.slot(1).GetTheKeys(w.slot(0));
    w.settle();
    // The flag is set on the slot and in the model, because the save is written from the model and
    // the slot's own flag would not reach it.
    w.slot(2).isUnlocked = true;
    GameModel::I().Edit().board.At(2).unlocked = true;  // bought, as far as the save goes
    const V before0 = w.keys(0), before1 = w.keys(1);
    w.engine().pause(true);
    w.engine().pause(false);
    w.relaunch();
    EXPECT_EQ(w.keys(0), before0);
    EXPECT_EQ(w.keys(1), before1);
    EXPECT_TRUE(w.slot(2).isUnlocked);
    EXPECT_FALSE(w.slot(3).isUnlocked);
    // Only the first locked slot shows its price.
    EXPECT_EQ(w.lock(3).priceText->text(), "80");
}

// The open, empty slot must get a record as well. A slot without one falls back to its design at
// the next start, so a slot the player had emptied would fill up again.
TEST(GridSave, QuitSavesTooAndRecordsReadBackAsWritten) {
    BoardWorld w(layout({open({3, 3}), open({})}));
    w.start();
    w.engine().quit();
    auto record = w.engine().local().saveStore().loadRecord("keySlotData_0");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->get<KeySlotData>(), (KeySlotData{true, {3, 3}}));
    auto empty = w.engine().local().saveStore().loadRecord("keySlotData_1");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->get<KeySlotData>(), (KeySlotData{true, {}}));
}

// A record replaces the flag and the keys together: slot 1 loses its designed 2 as well as its
// open state. Slot 0 has no record and keeps its design. The first locked slot is therefore 1,
// although the design locks slot 2.
TEST(GridSave, SavedRecordsReplaceTheDesignOnlyWhereTheyExist) {
    BoardWorld w(layout({open({1}), open({2}), locked(40)}));
    w.seedSlot(1, KeySlotData{false, {}});  // saved locked although designed open
    w.seedSlot(2, KeySlotData{true, {}});   // saved open and empty
    w.start();
    EXPECT_EQ(w.keys(0), V{1});
    EXPECT_FALSE(w.slot(1).isUnlocked);
    EXPECT_TRUE(w.keys(1).empty());
    EXPECT_TRUE(w.slot(2).isUnlocked);
    EXPECT_FALSE(w.slot(2).lockObject->object().activeSelf());
    EXPECT_EQ(w.grid().GetFirstLockedKeySlot(), &w.slot(1));
}

// The record holds just the flag and the key list, so completion has to be worked out again from
// the ten equal keys when the board is restored.
TEST(GridSave, SlotSavedCompleteIsCompletedAtStart) {
    BoardWorld w(layout({open({}), open({})}));
    w.seedSlot(1, KeySlotData{true, V(10, 4)});
    w.start();
    ASSERT_EQ(w.grid().completedKeySlotList.size(), 1u);
    EXPECT_EQ(w.grid().completedKeySlotList[0].get(), &w.slot(1));
}

// Twelve kinds make 0 to 11 valid, so 12 tests the first index past the end and -1 the one before
// the start. The remaining keys keep their order, and the next save writes the shortened list
// back.
TEST(GridSaveFaults, KeyIndicesOutsideTheCatalogueAreDroppedTheRestKept) {
    BoardWorld w(layout({open({})}), 12);
    w.seedSlot(0, KeySlotData{true, {2, 12, 3, -1, 400, 3}});
    w.start();
    EXPECT_EQ(w.keys(0), (V{2, 3, 3}));
    EXPECT_TRUE(w.logged(platform::LogLevel::Warning, "outside the key catalogue"));
    w.engine().pause(true);
    EXPECT_EQ(w.engine().local().saveStore().loadRecord("keySlotData_0")->get<KeySlotData>(),
              (KeySlotData{true, {2, 3, 3}}));
}

// Twelve saved keys meet ten blanks, so the two 2s at the end of the list, the top of the slot,
// are dropped. What remains is ten of one kind, which must then count as completed.
TEST(GridSaveFaults, MoreKeysThanBlanksKeepsTheBottomTen) {
    BoardWorld w(layout({open({})}));
    V saved = V(10, 1);
    saved.push_back(2);
    saved.push_back(2);
    w.seedSlot(0, KeySlotData{true, saved});
    w.start();
    EXPECT_EQ(w.keys(0), V(10, 1));
    EXPECT_TRUE(w.logged(platform::LogLevel::Warning, "the top ones were dropped"));
    EXPECT_EQ(w.grid().completedKeySlotList.size(), 1u);
}

// The faults are an array in place of an object, a flag that is text, a list that is text, and a
// record without its flag. Each is tried on an open slot with keys and on a locked one, so both
// kinds of design must survive.
TEST(GridSaveFaults, UnreadableRecordsKeepTheFreshSlot) {
    const nlohmann::json bad[] = {
        nlohmann::json::array({1, 2}),
        nlohmann::json{{"isUnlocked", "yes"}},
        nlohmann::json{{"isUnlocked", true}, {"keySlotKeyDataIndexList", "1,2"}},
        nlohmann::json{{"keySlotKeyDataIndexList", {1}}},
    };
    for (const nlohmann::json& record : bad) {
        BoardWorld w(layout({open({4, 4}), locked(40)}));
        w.seedRaw(0, record);
        w.seedRaw(1, record);
        w.start();
        EXPECT_EQ(w.keys(0), (V{4, 4})) << record.dump();
        // The third record has a valid true flag beside its bad list. The slot staying locked
        // shows that a record is taken whole or not at all.
        EXPECT_FALSE(w.slot(1).isUnlocked) << record.dump();
        EXPECT_TRUE(w.logged(platform::LogLevel::Warning, "keySlotData_0")) << record.dump();
    }
}

// A record may lack its list but not its flag. Without the list it is still valid and replaces the
// design, so the designed 4s do not come back.
TEST(GridSaveFaults, MissingListReadsAsAnEmptySlot) {
    BoardWorld w(layout({open({4, 4})}));
    w.seedRaw(0, nlohmann::json{{"isUnlocked", true}});
    w.start();
    EXPECT_TRUE(w.slot(0).isUnlocked);
    EXPECT_TRUE(w.keys(0).empty());
}

TEST(GridSaveFaults, RecordsBeyondTheBoardAreIgnoredAndKept) {
    BoardWorld w(layout({open({1}), open({})}));
    w.seedSlot(0, KeySlotData{true, {2}});
    w.seedSlot(2, KeySlotData{true, {7, 7}});
    w.seedSlot(3, KeySlotData{true, {8}});
    w.start();
    EXPECT_EQ(w.keys(0), V{2});
    EXPECT_TRUE(w.keys(1).empty());
    EXPECT_TRUE(w.logged(platform::LogLevel::Warning, "beyond the board"));
    w.engine().pause(true);
    // Nothing the player had is thrown away: the extra records are still there.
    EXPECT_EQ(w.engine().local().saveStore().loadRecord("keySlotData_2")->get<KeySlotData>(),
              (KeySlotData{true, {7, 7}}));
}

// The lengths cover no records, too few and too many for three slots. The list is replaced after
// start, so awake() is called again by hand to make the grid match it to the slots.
TEST(GridSaveFaults, DesignedRecordsOfTheWrongLengthAreMatchedToTheSlots) {
    for (size_t records : {0u, 1u, 5u}) {
        BoardWorld w(layout({open({}), open({}), open({})}));
        w.start();
        // The builder writes one record per slot; a grid given a wrong list must still work.
        Grid& grid = w.grid();
        grid.keySlotDataList.assign(records, KeySlotData{true, {1}});
        grid.awake();
        EXPECT_EQ(grid.keySlotDataList.size(), 3u);
        EXPECT_TRUE(w.logged(platform::LogLevel::Warning, "designed slot records for 3 slots"));
    }
}

// Eleven unlocked kinds are indices 0 to 10. Merging ten 10s makes the first 11, the twelfth kind,
// which raises the minimum to 1 and retires kind 0. The test never asks for the removal itself:
// the merge has to lead to it.
TEST(GridRetirement, TheTwelfthUnlockRetiresTheLowestKindAfterTheMerge) {
    BoardWorld w(layout({open(V(10, 10)), open({0, 3, 0, 0}), open({3, 0})}), 20);
    w.engine().local().saveStore().saveInt(Kestrune::SaveManager::Keys::UNLOCKED_KEY_NUMBER, 11);
    w.start();
    w.grid().StartMergeForAllCompletedKeySlot();
    w.settle();
    EXPECT_EQ(w.generator().unlockedKeyNumber, 12);
    EXPECT_EQ(w.generator().minSpawnableKeyIndex, 1);
    EXPECT_EQ(w.keys(0), (V{11, 11}));
    EXPECT_EQ(w.keys(1), V{3});
    // The 3 started on blank 1 above a 0 that is now retired, so it must have moved down to blank
    // 0.
    EXPECT_EQ(occupiedBlanks(w.slot(1)), V{0});
    EXPECT_EQ(w.keys(2), V{3});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.slot(i).isAvailable);
}
