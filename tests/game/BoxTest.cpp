// A box, its locks and rewards: which locks a kind fills, the lock's opening, the flap that
// pays once, the reward burst and the hand-over to the next box, fed by real taps.

#include <gtest/gtest.h>

#include "EconomyWorld.h"
#include "platform/Rendering.h"
#include "platform/Tweens.h"

namespace {

using boardtest::layout;
using boardtest::open;
using econtest::box;
using econtest::boxesJson;
using econtest::economyJson;
using econtest::EconomyWorld;
using econtest::keysJson;
using nlohmann::json;
using V = std::vector<int>;

// A world with the test's own predefined boxes and, unless a board is given, one empty slot. It is
// returned unstarted, so each test calls start() itself.
EconomyWorld world(json predefined, BoardContent board = layout({open({})})) {
    return EconomyWorld(std::move(board), keysJson(), economyJson(),
                        boxesJson(std::move(predefined)));
}

TEST(Box, LocksAreFoundByKindInLockOrder) {
    EconomyWorld w = world(json::array({box(0, 20, {4, 6, 4}, {0})}));
    w.start();
    Box& b = *w.currentBox();
    // Kind 4 is wanted by the first and third locks and kind 5 by none, so the lookup must skip
    // the 6 between them and give an empty list for 5.
    const KeyDataRef a = w.generator().allKeyDataList[4];
    const std::vector<platform::Ref<BoxLock>> found = b.GetBoxLockListByKeyData(a);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].get(), b.boxLockList[0].get());
    EXPECT_EQ(found[1].get(), b.boxLockList[2].get());
    EXPECT_TRUE(b.GetBoxLockListByKeyData(w.generator().allKeyDataList[5]).empty());
    // Each lock shows its number in its kind's colours.
    const BoxLock& lock = *b.boxLockList[1];
    // Data index 6 is the key numbered 7.
    EXPECT_EQ(lock.GetBoxLockText()->text(), "7");
    EXPECT_EQ(lock.GetBoxLockText()->color(),
              w.generator().allKeyDataList[6]->keyInsideMaterial.color);
    EXPECT_EQ(lock.GetMeshRenderer()->material().color,
              w.generator().allKeyDataList[6]->keyOutsideMaterial.color);
    EXPECT_EQ(lock.myBox.get(), &b);
}

TEST(Box, TheBoxCountsAsCompletedOnceItsLastLockIsSentAKey) {
    EconomyWorld w = world(json::array({box(0, 20, {1, 2}, {0})}));
    w.start();
    Box& b = *w.currentBox();
    EXPECT_FALSE(b.IsBoxCompleted());
    b.RemoveLockFromList(*b.boxLockList[0]);
    EXPECT_FALSE(b.IsBoxCompleted());
    // Kept as a reference because the list no longer leads to the lock once it is removed, yet the
    // lock is needed again below.
    BoxLock& last = *b.boxLockList[0];
    b.RemoveLockFromList(last);
    b.RemoveLockFromList(last);  // absent: nothing happens
    EXPECT_TRUE(b.IsBoxCompleted());
    b.AddLockToList(last);
    b.AddLockToList(last);  // no duplicates
    EXPECT_EQ(b.boxLockList.size(), 1u);
}

TEST(Box, AnOpeningLockDropsItsBodyTurnsItsKeyAndVanishes) {
    EconomyWorld w = world(json::array({box(0, 20, {1, 2}, {0})}));
    w.start();
    w.settle();
    Box& b = *w.currentBox();
    // These refs turn false when their objects are destroyed, which is how the test sees the lock
    // vanish. Plain pointers would dangle.
    platform::Ref<BoxLock> lock = b.boxLockList[0];
    platform::Ref<platform::SceneObject> body = lock->GetLockBody();
    platform::Ref<platform::SceneObject> keyPlace = lock->keyTransform;
    b.RemoveLockFromList(*lock);
    lock->MoveBodyMeshAndRotateKey();
    w.seconds(0.1);
    ASSERT_TRUE(lock);
    EXPECT_LT(body->localPosition().y, 0.0f);
    w.seconds(0.15);
    EXPECT_FALSE(lock);  // destroyed when the body has dropped 1.3
    EXPECT_FALSE(keyPlace);
}

TEST(Box, TheFlapOpensOncePaysOnceAndTheRewardsBurstBeforeTheNextBox) {
    EconomyWorld w = world(json::array({box(0, 20, {1}, {0, 1, 2}), box(0, 30, {2}, {0})}));
    w.start();
    w.settle();
    // Held as a ref so that the box can still be asked about after the hand-over and its
    // destruction.
    platform::Ref<Box> first = w.currentBox()->ref<Box>();
    const float before = w.dollars();
    // The feed's steps by hand: lock off, saved list shortened, index advanced, money awarded. The
    // lock's own opening is left out, so the flap opens exactly when the test says.
    first->RemoveLockFromList(*first->boxLockList[0]);
    w.boxes().RemoveLockFromPreDefinedBoxList(0);
    w.boxes().IncreasePreDefinedBoxIndex();
    w.awardIfOpened(*first);
    EXPECT_EQ(w.dollars(), before + 20);  // the player's at the feed; the flap only shows it
    first->OpenFlap();
    w.seconds(0.25);
    // The second call must neither pay again nor start a second burst or hand-over. The reward
    // counts, the balance and the single analytics event below would show it.
    first->OpenFlap();  // again while the flap turns
    w.seconds(0.27);    // 0.52 s: open, first reward burst
    EXPECT_EQ(w.dollars(), before + 20);
    EXPECT_EQ(first->RewardsLeft(), 2);
    w.seconds(0.05);
    EXPECT_EQ(first->RewardsLeft(), 1);
    w.seconds(0.05);
    EXPECT_EQ(first->RewardsLeft(), 0);
    EXPECT_EQ(w.currentBox(), first.get());
    w.seconds(1.0);  // the third burst's 0.05 s pause, then one second
    EXPECT_EQ(w.currentBox(), first.get());
    // About 1.72 s after the flap began. The bursts end near 0.65 s and the one-second wait near
    // 1.65 s, so the hand-over falls between this check and the previous one at 1.62 s.
    w.seconds(0.1);
    ASSERT_NE(w.currentBox(), first.get());
    EXPECT_EQ(w.currentBox()->earnedMoneyAmount, 30);
    EXPECT_EQ(w.analytics("unlocked_box_").size(), 1u);
    EXPECT_TRUE(first);  // sliding out
    w.seconds(0.25);
    EXPECT_FALSE(first);
    EXPECT_EQ(w.dollars(), before + 20);
}

TEST(Box, ANewBoxSlidesInOntoItsRestingPlace) {
    EconomyWorld w = world(json::array({box(0, 20, {1}, {0})}));
    w.start();
    // No settle() before this: it would let the slide finish, and the box would already be at
    // rest.
    Box& b = *w.currentBox();
    const glm::vec3 rest = w.boxes().GetBoxGameTr()->position();
    EXPECT_GT(glm::distance(b.object().position(), rest), 1.0f);
    w.seconds(0.65);
    EXPECT_LT(glm::distance(b.object().position(), rest), 1e-3f);
}

TEST(Box, ALockWithoutDataReportsIt) {
    EconomyWorld w = world(json::array({box(0, 20, {1}, {0})}));
    w.start();
    Box& b = *w.currentBox();
    BoxLock& lock = *b.boxLockList[0];
    // The lock already has valid data from the start. Setting null afterwards must log an error
    // and return.
    lock.SetBoxLockData(b, nullptr);
    EXPECT_TRUE(w.logged(platform::LogLevel::Error, "keyData Null"));
}

// Here the game's own code removes the locks, advances the index and pays, without the helpers the
// other tests use. The slot's top run is three 3s and the box wants two, so one key must find its
// way back.
TEST(BoxByTaps, FeedingTheLastLocksFromASlotOpensTheBoxAndBringsTheNext) {
    EconomyWorld w = world(json::array({box(0, 20, {3, 3}, {0}), box(0, 30, {2}, {0})}),
                           layout({open({1, 3, 3, 3}), open({})}));
    w.start();
    w.settle();
    const float before = w.dollars();
    ASSERT_TRUE(w.tap("KeySlot_0"));
    w.seconds(0.3);
    ASSERT_TRUE(w.tap("Box"));
    // Long enough for the key flights, the flap, the reward burst and the wait of about a second
    // before the next box.
    w.seconds(3.0);
    EXPECT_EQ(w.keys(0), (V{1, 3}));  // two of the three went, one dropped back
    // The slot must be free for taps again after a feed that used part of the lifted run.
    EXPECT_TRUE(w.slot(0).isAvailable);
    EXPECT_EQ(w.dollars(), before + 20);
    ASSERT_NE(w.currentBox(), nullptr);
    EXPECT_EQ(w.currentBox()->earnedMoneyAmount, 30);
    EXPECT_EQ(w.boxes().GetPredefinedBoxIndex(), 1);
    EXPECT_EQ(w.analytics("unlocked_box_").size(), 1u);
}

}  // namespace
