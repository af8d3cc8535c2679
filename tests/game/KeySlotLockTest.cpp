// Buying locked slots one at a time in board order.

#include <gtest/gtest.h>

#include "BoardWorld.h"
#include "engine/JsonLinesAnalytics.h"

using boardtest::BoardWorld;
using boardtest::layout;
using boardtest::locked;
using boardtest::open;

namespace {

// The locked slots are 3 and 5 with an open one between them, so the next slot for sale has to be
// searched for and is not simply the neighbour.
BoardContent lockBoard() {
    return layout({open({1}), open({}), open({}), locked(40), open({}), locked(90)});
}

}  // namespace

TEST(KeySlotLock, OnlyTheFirstLockedSlotIsPricedAndBuyable) {
    BoardWorld w(lockBoard());
    // Enough for both locks (40 + 90), so the refusal of slot 5 comes from the order and not from
    // the balance.
    w.seedDollars(500);
    w.start();
    EXPECT_EQ(w.lock(3).priceText->text(), "40");
    EXPECT_EQ(w.lock(5).priceText->text(), "");
    ASSERT_TRUE(w.tap("KeySlotLock_5"));
    EXPECT_FALSE(w.slot(5).isUnlocked);
    EXPECT_EQ(w.dollars(), 500.f);
    // The tap did reach the lock and was logged, although it bought nothing.
    EXPECT_EQ(w.countLines("CLICKED SLOT LOCK"), 1);

    ASSERT_TRUE(w.tap("KeySlotLock_3"));
    EXPECT_TRUE(w.slot(3).isUnlocked);  // open at once, the lock shrinks away
    EXPECT_EQ(w.dollars(), 460.f);
    // Lets the shrink finish; the lock object is checked as inactive, and the price as moved on to
    // slot 5, only after it.
    w.seconds(0.5);
    EXPECT_FALSE(w.slot(3).lockObject->object().activeSelf());
    EXPECT_EQ(w.lock(5).priceText->text(), "90");
    EXPECT_EQ(w.grid().GetFirstLockedKeySlot(), &w.slot(5));
}

TEST(KeySlotLock, BalanceAgainstPrice) {
    struct Case {
        float balance;
        bool buys;
        float after;
    };
    // A balance equal to the price is enough, one dollar less is not, and the fraction of 41.5
    // must survive as 1.5.
    for (const Case c : {Case{40, true, 0}, Case{39, false, 39}, Case{41.5f, true, 1.5f}}) {
        BoardWorld w(lockBoard());
        w.seedDollars(c.balance);
        w.start();
        ASSERT_TRUE(w.tapSlot(3));  // the lock lies over the slot and takes the tap
        EXPECT_EQ(w.slot(3).isUnlocked, c.buys);
        EXPECT_EQ(w.dollars(), c.after);
    }
}

TEST(KeySlotLock, ThePriceIsTheSlotsOwnWhateverItsLabelShows) {
    // The label only shows the price: text put there for show (or none at all) must neither
    // stop the purchase nor change what it costs.
    for (const char* label : {"", "40 $", "4"}) {
        BoardWorld w(lockBoard());
        w.seedDollars(45);
        w.start();
        // Set after the start, which writes the price itself. A price read from the label "4"
        // would leave 41 instead of 5.
        w.lock(3).priceText->setText(label);
        ASSERT_TRUE(w.tap("KeySlotLock_3"));
        EXPECT_TRUE(w.slot(3).isUnlocked) << label;
        EXPECT_EQ(w.dollars(), 5.f) << label;
    }
}

TEST(KeySlotLock, ASecondTapDuringTheShrinkBuysNothingMore) {
    BoardWorld w(lockBoard());
    // 200 would also pay for slot 5 (40 + 90 = 130), so a second purchase would show in the
    // balance: only 160 is right.
    w.seedDollars(200);
    w.start();
    ASSERT_TRUE(w.tap("KeySlotLock_3"));
    ASSERT_TRUE(w.tap("KeySlotLock_3"));
    w.seconds(0.5);
    EXPECT_EQ(w.dollars(), 160.f);
    EXPECT_FALSE(w.slot(5).isUnlocked);
}

TEST(KeySlotLock, PurchaseIsReportedAndSurvivesARelaunch) {
    BoardWorld w(lockBoard());
    w.seedDollars(40);
    w.start();
    ASSERT_TRUE(w.tap("KeySlotLock_3"));
    w.seconds(0.5);
    bool reported = false;
    // The event's level carries the index of the bought slot, here 3.
    for (auto& e : w.engine().local().analytics().events())
        reported =
            reported || (e.value("name", "") == "unlocked_key_slot_" && e.value("level", -1) == 3);
    EXPECT_TRUE(reported);
    // The pause comes before the relaunch so that the game gets its chance to save.
    w.engine().pause(true);
    w.relaunch();
    EXPECT_TRUE(w.slot(3).isUnlocked);
    EXPECT_FALSE(w.slot(3).lockObject->object().activeSelf());
    EXPECT_TRUE(w.slot(5).lockObject->object().activeSelf());
    EXPECT_EQ(w.dollars(), 0.f);
}

TEST(KeySlotLock, BuyingTheLastLockedSlotLeavesNoPrice) {
    BoardWorld w(layout({open({}), locked(10)}));
    w.seedDollars(10);
    w.start();
    ASSERT_TRUE(w.tapSlot(1));
    w.seconds(0.5);
    // With no locked slot left the search answers null, so callers must be ready for that.
    EXPECT_EQ(w.grid().GetFirstLockedKeySlot(), nullptr);
    EXPECT_TRUE(w.slot(1).isUnlocked);
    // The bought slot plays like any other.
    ASSERT_TRUE(w.tapSlot(1));
    // The bought slot is empty, so a tap on it has nothing to pick up and selects nothing.
    EXPECT_EQ(w.input().selectedKeySlot.get(), nullptr);
}

TEST(KeySlotLock, EachLockCoversItsWholeSlotSoNoTapSlipsPast) {
    BoardWorld w(boardtest::realBoard(12));
    w.start();
    for (auto& s : w.grid().allKeySlotList) {
        auto* slotBox = s->object().getComponent<platform::BoxCollider>();
        auto* lockBox = s->lockObject->object().getComponent<platform::BoxCollider>();
        ASSERT_TRUE(slotBox && lockBox);
        // The slot's box lies strictly inside the lock's when, on each axis, the centres are
        // closer than half the size difference. Sizes 3 and 2 leave 0.5 of room, so an offset of
        // 0.4 passes. A lock smaller than its slot gives negative room and fails at any offset.
        const glm::vec3 c = slotBox->worldCenter() - lockBox->worldCenter();
        const glm::vec3 room = (lockBox->size() - slotBox->size()) * 0.5f;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LT(std::abs(c[axis]), room[axis]) << s->object().name();
    }
}
