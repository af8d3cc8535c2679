// Feeding the current box from a selected slot.

#include <gtest/gtest.h>

#include "BoardWorld.h"

using boardtest::BoardWorld;
using boardtest::layout;
using boardtest::open;
using V = std::vector<int>;

namespace {

struct BoxWorld : ::testing::Test {
    BoardWorld w{layout({open({1, 5, 5, 5}), open({5, 5}), open({})})};
    void SetUp() override { w.start(); }
    void pick(int slot) {
        w.slot(slot).Select();
        w.input().selectedKeySlot = w.slot(slot).ref<KeySlot>();
    }
};

}  // namespace

TEST_F(BoxWorld, TwoMatchingLocksTakeTwoOfARunOfThree) {
    Box& box = w.addBox({5, 2, 5});
    w.frames(1);
    ASSERT_TRUE(w.tapSlot(0));
    w.seconds(0.3);
    ASSERT_TRUE(w.tap("Box"));
    // The feed is decided at once: the selection is cleared and both locks are taken, though
    // the second key only sets off 0.05 s after the first.
    EXPECT_EQ(w.input().selectedKeySlot.get(), nullptr);
    EXPECT_EQ(box.boxLockList.size(), 1u);
    EXPECT_EQ(w.keys(0), (V{1, 5}));
    w.frames(3);
    EXPECT_FALSE(w.slot(0).isAvailable);
    w.settle();
    EXPECT_EQ(w.keys(0), (V{1, 5}));
    EXPECT_TRUE(w.slot(0).isAvailable);
    ASSERT_EQ(box.boxLockList.size(), 1u);
    EXPECT_EQ(box.boxLockList[0]->boxLockData->boxLockNumber, 3);
    EXPECT_FALSE(box.IsOpening());
}

TEST_F(BoxWorld, TapOnTheBoxWithoutASelectionDoesNothing) {
    Box& box = w.addBox({5});
    w.frames(1);
    ASSERT_TRUE(w.tap("Box"));
    w.settle();
    EXPECT_EQ(box.boxLockList.size(), 1u);
    EXPECT_EQ(w.keys(0), (V{1, 5, 5, 5}));
}

TEST_F(BoxWorld, AKindNoLockWantsDropsBackAndClearsTheSelection) {
    Box& box = w.addBox({2, 3});
    w.frames(1);
    ASSERT_TRUE(w.tapSlot(0));
    w.seconds(0.3);
    ASSERT_TRUE(w.tap("Box"));
    EXPECT_EQ(w.input().selectedKeySlot.get(), nullptr);
    w.settle();
    EXPECT_EQ(w.keys(0), (V{1, 5, 5, 5}));
    EXPECT_TRUE(w.slot(0).isAvailable);
    for (auto& k : w.slot(0).keys) EXPECT_NEAR(k->object().localPosition().y, 0.f, 1e-4f);
    EXPECT_EQ(box.boxLockList.size(), 2u);
}

TEST_F(BoxWorld, TheLastLockAdvancesTheSequenceAtLaunchAndOpensTheBoxAtTheLanding) {
    Box& box = w.addBox({5}, true);
    w.frames(1);
    const int before = BoxGenerator::I().GetPredefinedBoxIndex();
    pick(1);
    w.seconds(0.3);
    w.slot(1).KeysGoUnlock();
    EXPECT_TRUE(box.IsBoxCompleted());
    EXPECT_EQ(BoxGenerator::I().GetPredefinedBoxIndex(), before + 1);
    EXPECT_FALSE(box.IsOpening());
    w.seconds(0.3);
    EXPECT_FALSE(box.IsOpening());  // still flying
    w.seconds(0.3);
    EXPECT_TRUE(box.IsOpening());
    EXPECT_EQ(w.keys(1), V{5});  // one key of the run of two stayed
}

TEST_F(BoxWorld, TwoBatchesNeverFillTheSameLockTwice) {
    Box& box = w.addBox({5, 5}, true);
    w.frames(1);
    const int before = BoxGenerator::I().GetPredefinedBoxIndex();
    // Both runs head for the box before the first batch has taken its second lock.
    pick(0);
    w.slot(0).KeysGoUnlock();
    pick(1);
    w.slot(1).KeysGoUnlock();
    w.seconds(0.2);  // every key has left; none has landed yet
    EXPECT_TRUE(box.IsBoxCompleted());
    w.settle();  // the box opens, pays and leaves
    EXPECT_EQ(BoxGenerator::I().GetPredefinedBoxIndex(), before + 1);
    EXPECT_EQ(w.keys(0).size() + w.keys(1).size(), 6u - 2u);
    EXPECT_TRUE(w.slot(0).isAvailable);
    EXPECT_TRUE(w.slot(1).isAvailable);
}
