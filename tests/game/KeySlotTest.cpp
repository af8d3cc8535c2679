// Key slot contents, selection, transfers, completion and the shuffle's per-slot re-deal.

#include <gtest/gtest.h>

#include "BoardWorld.h"
#include "platform/Routine.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"

using boardtest::BoardWorld;
using boardtest::layout;
using boardtest::locked;
using boardtest::open;
using V = std::vector<int>;

class KeySlotTestAccess {
  public:
    static platform::SceneObject* GetKeyBlankForTransfer(const KeySlot& s, int n) {
        return s.GetKeyBlankForTransfer(n);
    }
};

namespace {

// Compares by address. Null and a blank belonging to another slot both give -1, which is how a
// test sees that no blank was offered.
int blankIndex(const KeySlot& slot, const platform::SceneObject* blank) {
    for (size_t i = 0; i < slot.keyBlanks.size(); ++i)
        if (slot.keyBlanks[i].get() == blank) return static_cast<int>(i);
    return -1;
}

// Key index of the key sitting in each blank, -1 for an empty blank.
V blanksOf(BoardWorld& w, int slotIndex) {
    // Reads the scene hierarchy instead of the slot's key list, so a key that is listed correctly
    // but parented to the wrong blank shows up. Just the first child of a blank is looked at.
    V out;
    for (auto& blank : w.slot(slotIndex).keyBlanks) {
        Key* k = blank->childCount() ? blank->child(0).getComponent<Key>() : nullptr;
        out.push_back(k ? w.generator().GetKeyIndex(*k) : -1);
    }
    return out;
}

// Keeps the order of selectedKeys, which runs from the top key down, the reverse of the slot's own
// bottom-first list.
V selectedOf(BoardWorld& w, int slotIndex) {
    V out;
    for (auto& k : w.slot(slotIndex).selectedKeys) out.push_back(w.generator().GetKeyIndex(*k));
    return out;
}

}  // namespace

TEST(KeySlotSelection, TakesTheTopRunOfOneKindTopFirst) {
    struct Case {
        V keys;
        V selected;
    };
    const Case cases[] = {
        {{3, 3, 5, 5, 5}, {5, 5, 5}},
        {{5, 5, 5}, {5, 5, 5}},
        {{5, 5, 3}, {3}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, {9, 9}},
    };
    for (const Case& c : cases) {
        BoardWorld w(layout({open(c.keys)}));
        w.start();
        w.slot(0).Select();
        EXPECT_EQ(selectedOf(w, 0), c.selected);
        w.seconds(0.5);
        // Only the run is lifted, up and towards the player from its blanks.
        for (auto& k : w.slot(0).keys) {
            const bool picked =
                std::find(w.slot(0).selectedKeys.begin(), w.slot(0).selectedKeys.end(), k) !=
                w.slot(0).selectedKeys.end();
            const glm::vec3 at = k->object().localPosition();
            EXPECT_NEAR(at.y, picked ? Key::kLift.y : 0.f, 1e-3f);
            EXPECT_NEAR(at.z, picked ? Key::kLift.z : 0.f, 1e-3f);
        }
    }
}

TEST(KeySlotSelection, UnavailableOrEmptySlotSelectsNothing) {
    BoardWorld w(layout({open({2, 2}), open({})}));
    w.start();
    w.slot(0).isAvailable = false;
    w.slot(0).Select();
    EXPECT_TRUE(w.slot(0).selectedKeys.empty());
    // The refused selection must not start a lift either, or the key would hang above its blank
    // with nothing selected to bring it down.
    EXPECT_FALSE(platform::tweens().isTweening(w.slot(0).keys[0]->object()));
    w.slot(1).Select();
    EXPECT_TRUE(w.slot(1).selectedKeys.empty());
}

TEST(KeySlotSelection, UnselectBeforeTheLiftEndsDropsBackAndFreesTheSlotAtTheLanding) {
    BoardWorld w(layout({open({4, 4, 4})}));
    w.start();
    KeySlot& s = w.slot(0);
    s.Select();
    w.frames(3);  // mid-lift
    s.UnSelect();
    // The selection is emptied at once, but the slot stays unavailable while its keys are still
    // falling. Only the landing frees it.
    EXPECT_FALSE(s.isAvailable);
    EXPECT_TRUE(s.selectedKeys.empty());
    w.seconds(0.5);
    EXPECT_TRUE(s.isAvailable);
    for (auto& k : s.keys) EXPECT_NEAR(k->object().localPosition().y, 0.f, 1e-4f);
}

TEST(KeySlotSelection, UnselectWithNothingPickedUpLeavesTheSlotAvailable) {
    BoardWorld w(layout({open({4})}));
    w.start();
    w.slot(0).UnSelect();
    // With no key picked up there is no drop, and so no landing to free the slot again. Marking it
    // unavailable here would leave it blocked.
    EXPECT_TRUE(w.slot(0).isAvailable);
}

TEST(KeySlotCounts, BlankCountAndTransferBlanks) {
    BoardWorld w(layout({open({1, 1, 1, 1, 1, 2, 2}), open(V(10, 3)), open({1, 1, 1, 1, 1})}));
    w.start();
    // Ten blanks less seven keys leaves three.
    EXPECT_EQ(w.slot(0).GetBlankCount(), 3);
    EXPECT_EQ(w.slot(1).GetBlankCount(), 0);
    EXPECT_TRUE(w.slot(1).SlotCompletelyFull());
    KeySlot& s = w.slot(2);  // blanks 0 to 4 occupied
    // The number passed is how many keys are still to come, and the answer is that many free
    // blanks counted up from the bottom: 5, 6, 7 for three. Starting with the highest blank keeps
    // the run in order, because its top key is sent first.
    EXPECT_EQ(blankIndex(s, KeySlotTestAccess::GetKeyBlankForTransfer(s, 3)), 7);
    // With one key already moved into blank 7, the next one goes one lower.
    w.slot(0).Select();
    w.seconds(0.3);
    Key& moved = *w.slot(0).selectedKeys.front();
    // Stands in for a transfer under way by changing only the key's parent. Two keys are then
    // still to come, and the second free blank from the bottom is 6.
    moved.object().setParent(s.keyBlanks[7].get(), true);
    EXPECT_EQ(blankIndex(s, KeySlotTestAccess::GetKeyBlankForTransfer(s, 2)), 6);
    // A full slot has no blank to offer, and the null result reads as -1.
    EXPECT_EQ(blankIndex(w.slot(1), KeySlotTestAccess::GetKeyBlankForTransfer(w.slot(1), 1)), -1);
}

TEST(KeySlotCounts, KeysMatchOnlyAgainstAMatchingTopKey) {
    BoardWorld w(layout({open({2, 5}), open({}), open({5}), open({4})}));
    w.start();
    // Picks up the 5 on top. The 2 beneath it plays no part in the match.
    w.slot(0).Select();
    EXPECT_FALSE(w.slot(1).DoTheKeysMatch(w.slot(0)));  // empty: handled by the caller
    EXPECT_TRUE(w.slot(2).DoTheKeysMatch(w.slot(0)));
    EXPECT_FALSE(w.slot(3).DoTheKeysMatch(w.slot(0)));
}

TEST(KeySlotTransfer, RunOfFourIntoTwoFreeBlanksMovesTheTopTwo) {
    BoardWorld w(layout({open({1, 5, 5, 5, 5}), open({5, 5, 5, 5, 5, 5, 5, 5})}));
    w.start();
    // The run is noted before the transfer, because the selection does not outlive it. It is
    // listed top first, so run[0] is the top key.
    std::vector<Key*> run;
    w.slot(0).Select();
    for (auto& k : w.slot(0).selectedKeys) run.push_back(k.get());
    w.seconds(0.3);
    w.slot(1).GetTheKeys(w.slot(0));
    // The receiving slot is blocked as soon as the transfer begins, before the first key lands.
    EXPECT_FALSE(w.slot(1).isAvailable);
    w.settle();
    // Eight of the ten blanks are taken, so two of the four 5s fit. The other two stay in the
    // source slot and drop back onto their blanks.
    EXPECT_EQ(w.keys(0), (V{1, 5, 5}));
    EXPECT_EQ(w.keys(1), V(10, 5));
    // The top two keys of the run went over, the top key into the highest blank.
    EXPECT_EQ(&w.slot(1).keyBlanks[9]->child(0), &run[0]->object());
    EXPECT_EQ(&w.slot(1).keyBlanks[8]->child(0), &run[1]->object());
    EXPECT_EQ(blanksOf(w, 0), (V{1, 5, 5, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(w.slot(0).isAvailable);
    EXPECT_TRUE(w.slot(1).isAvailable);
    for (auto& k : w.slot(0).keys) EXPECT_NEAR(k->object().localPosition().y, 0.f, 1e-4f);
    // The receiving slot was completed by the last landing.
    ASSERT_EQ(w.grid().completedKeySlotList.size(), 1u);
    EXPECT_EQ(w.grid().completedKeySlotList[0].get(), &w.slot(1));
}

TEST(KeySlotTransfer, RunIntoAnEmptySlotFillsFromTheBottomKeepingItsOrder) {
    BoardWorld w(layout({open({2, 3, 3, 3}), open({})}));
    w.start();
    w.slot(0).Select();
    Key* top = w.slot(0).selectedKeys.front().get();
    w.seconds(0.3);
    w.slot(1).GetTheKeys(w.slot(0));
    w.settle();
    EXPECT_EQ(blanksOf(w, 1), (V{3, 3, 3, -1, -1, -1, -1, -1, -1, -1}));
    // Three keys go to an empty slot, so the top one takes blank 2 and the others follow into 1
    // and 0. Filling upwards from blank 0 in sending order would turn the run upside down.
    EXPECT_EQ(&w.slot(1).keyBlanks[2]->child(0), &top->object());
    EXPECT_EQ(w.keys(0), V{2});
    // Each key also points back to its slot, and that link has to move along with the key.
    for (auto& k : w.slot(1).keys) EXPECT_EQ(k->keySlot.get(), &w.slot(1));
}

TEST(KeySlotTransfer, OnlyTheLastFlightFreesBothSlots) {
    BoardWorld w(layout({open({6, 6, 6}), open({})}));
    w.start();
    w.slot(0).Select();
    w.seconds(0.3);
    w.slot(1).GetTheKeys(w.slot(0));
    // The first key lands 0.35 s after its launch; the third one two frames later.
    w.seconds(0.36);
    // At 0.36 s the first key is down while the last is still in the air. Freeing the slots at the
    // first landing would open them to a new move in the middle of a transfer.
    EXPECT_FALSE(w.slot(0).isAvailable);
    EXPECT_FALSE(w.slot(1).isAvailable);
    w.seconds(0.1);
    EXPECT_TRUE(w.slot(0).isAvailable);
    EXPECT_TRUE(w.slot(1).isAvailable);
}

TEST(KeySlotCompletion, TenKeysOfOneKindComplete) {
    BoardWorld w(layout({open(V(10, 7)), open({7, 7, 7, 7, 7, 7, 7, 7, 7, 8}), open(V(9, 7))}));
    w.start();
    auto& completed = w.grid().completedKeySlotList;
    // The board is checked as it starts, without any move. Ten keys with an 8 on top fail for the
    // odd kind, and nine 7s fail for the missing key.
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].get(), &w.slot(0));
    EXPECT_TRUE(w.slot(0).completedCircle->activeSelf());
    EXPECT_FALSE(w.slot(1).completedCircle->activeSelf());
    EXPECT_FALSE(w.slot(2).completedCircle->activeSelf());
}

TEST(KeySlotShuffle, RedealsEachSlotByItsComposition) {
    struct Case {
        V keys;
        V after;  // bottom first
    };
    const Case cases[] = {
        {{2, 9, 4, 8, 9}, {9, 8, 9}},              // keeps its highest kinds, closed up
        {{3, 3, 3, 5, 5, 1, 1, 1, 1}, {3, 1, 1}},  // halves the two commonest, highest first
        {{0, 0, 0, 0, 2}, {}},                     // index 0 is not counted
        {{}, {}},
        {V(10, 9), V(10, 9)},  // re-dealt the same and completed again
    };
    for (const Case& c : cases) {
        BoardWorld w(layout({open(c.keys)}));
        w.start();
        // 9 and 8 are the kinds to keep. A slot that holds some of them keeps just those, in
        // order. One that holds neither falls back to halving: 3, 3, 3, 5, 5, 1, 1, 1, 1 gives two
        // 1s and one 3, dealt with the higher kind at the bottom.
        w.slot(0).CheckMaxThreeTypeListAndReturn({9, 8});
        // The new keys are in the list at once; they fly in from the spawn point.
        EXPECT_EQ(w.keys(0), c.after);
        w.settle();
        EXPECT_EQ(w.keys(0), c.after);
        V blanks = blanksOf(w, 0);
        // Cuts off the blanks above the new keys. What remains must equal the expected list, which
        // shows that the keys sit from blank 0 upwards without gaps.
        blanks.resize(c.after.size());
        EXPECT_EQ(blanks, c.after);
        EXPECT_TRUE(w.slot(0).isAvailable);
        // Ten 9s were already complete when the board started, so a count of one also shows that
        // the slot is not listed twice.
        EXPECT_EQ(w.grid().completedKeySlotList.size(), c.after.size() == 10 ? 1u : 0u);
    }
}

TEST(KeySlotShuffle, LockedSlotStaysEmptyAndIsRetested) {
    BoardWorld w(layout({open({1}), locked(50)}));
    w.start();
    w.slot(1).CheckMaxThreeTypeListAndReturn({1});
    w.settle();
    EXPECT_TRUE(w.keys(1).empty());
    // No key flies into a locked slot, so it cannot wait for a landing to become available again.
    EXPECT_TRUE(w.slot(1).isAvailable);
}

TEST(KeySlotKeys, AKeyThatChangesKindOrIsDestroyedUnderTheSlotReadsAsItIsNow) {
    BoardWorld w(layout({open({2, 2, 3}), open({5})}));
    w.start();
    KeySlot& slot = w.slot(0);
    ASSERT_EQ(slot.KeyIndexList(), (V{2, 2, 3}));
    slot.keys[1]->SetKeyData(w.kinds()[4], slot);  // the middle key becomes a 4
    EXPECT_EQ(slot.KeyIndexList(), (V{2, 4, 3}));
    // The state is the record: the scene follows it, never the other way round.
    EXPECT_EQ(w.grid().Model().At(0).kinds, (V{2, 2, 3}));

    // Taken out of the scene without the slot being told: it reads as absent once it is gone.
    platform::scenes().destroy(slot.keys[0]->object());
    w.frames(1);
    EXPECT_EQ(slot.KeyIndexList(), (V{4, 3}));
    EXPECT_EQ(w.keys(1), (V{5})) << "the other slot is untouched";
}

TEST(KeySlotAvailability, ASlotTakesTapsAgainHoweverItsFlightsEnd) {
    // A move sets two slots moving; the flights then end by landing, by being killed, by
    // their key being destroyed or by the slot's routines being stopped.
    enum class End { Land, KillTweens, DestroyKey, StopRoutines };
    for (End end : {End::Land, End::KillTweens, End::DestroyKey, End::StopRoutines}) {
        SCOPED_TRACE(static_cast<int>(end));
        BoardWorld w(layout({open({2, 2, 2}), open({2}), open({})}));
        w.start();
        KeySlot& from = w.slot(0);
        KeySlot& to = w.slot(1);
        ASSERT_FALSE(from.IsMoving());
        ASSERT_TRUE(w.tapSlot(0));
        w.frames(20);  // the run is up
        ASSERT_TRUE(w.tapSlot(1));
        w.frames(2);
        ASSERT_TRUE(from.IsMoving());
        ASSERT_TRUE(to.IsMoving());
        EXPECT_FALSE(w.slot(2).IsMoving());
        switch (end) {
            case End::Land:
                break;
            case End::KillTweens:
                for (const auto& k : to.keys) platform::tweens().kill(k->object(), false);
                break;
            case End::DestroyKey:
                for (const auto& k : to.keys)
                    if (platform::tweens().isTweening(k->object()))
                        platform::scenes().destroy(k->object());
                break;
            case End::StopRoutines:
                platform::stopAllRoutines(to);
                break;
        }
        w.frames(90);
        EXPECT_FALSE(from.IsMoving());
        EXPECT_FALSE(to.IsMoving());
        EXPECT_TRUE(from.IsAvailable());
        EXPECT_TRUE(to.IsAvailable());
    }
}
