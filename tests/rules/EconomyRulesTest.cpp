/*
 * Checks the economy rules as plain functions: merging full slots, feeding keys to a box, building
 * rule boxes, dealing, shuffling and tracking unlocked kinds. Tests that change state build a
 * small Board with the helpers below, hand it over with a Wallet, KeyProgression or BoxSequence,
 * then read back the changed objects and the returned Events. Random draws come in as callables
 * with a low and an exclusive high bound, so a test decides them itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>

#include "rules/BoxSequence.h"
#include "rules/Deal.h"
#include "rules/KeyProgression.h"
#include "rules/Merge.h"
#include "rules/Moves.h"
#include "rules/Shuffle.h"

namespace {

using rules::Board;
using rules::Event;

// Builds a bought slot. The last element is the top key and lifted counts from that end, so
// open({1, 1}, 2) has both keys up.
rules::Slot open(std::vector<int> kinds, int lifted = 0) {
    return {true, std::move(kinds), lifted};
}
// Ten keys fill a slot, and ten of one kind make it complete, which is what Merge asks for.
std::vector<int> ten(int kind) {
    return std::vector<int>(10, kind);
}

int countOf(const rules::Events& events, Event::Type type) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const Event& e) { return e.type == type; }));
}

TEST(Merge, OneToThreeSlotsPayPerSlotAndTheCombo) {
    struct Case {
        int slots;
        float paid;
    } cases[] = {{1, 10.f}, {2, 25.f}, {3, 40.f}};  // 10 each, plus 5 per extra slot
    for (const Case& c : cases) {
        // Kinds 2, 3 and 4 become 3, 4 and 5, far below the unlocked number 20, so no unlock mixes
        // into the events.
        Board board{{open(ten(2)), open(ten(3)), open(ten(4)), open({1})}};
        rules::KeyProgression progression{20, 0, 30};
        rules::Wallet wallet{0.f};
        std::vector<int> slots;
        for (int i = 0; i < c.slots; ++i) slots.push_back(i);
        const rules::Events events = rules::Merge(board, progression, wallet, slots, {10, 5});
        EXPECT_FLOAT_EQ(wallet.money, c.paid) << c.slots;
        EXPECT_EQ(countOf(events, Event::Type::Merged), c.slots);
        for (int i = 0; i < c.slots; ++i)
            EXPECT_EQ(board.At(i).kinds, (std::vector<int>{3 + i, 3 + i}));
        // The next slot is just as full but was not listed, so it must keep its ten keys.
        if (c.slots < 3) {
            EXPECT_EQ(board.At(c.slots).kinds.size(), 10u);
        }
    }
}

TEST(Merge, ComboBonusIsPaidOncePerExtraSlot) {
    // The bonus is comboBonus times the merged slots less one: six slots give 5 * 25 = 125. Zero
    // slots must give 0, not a negative amount.
    const rules::MergePayouts payouts{10, 25};
    struct Case {
        int merged, bonus;
    } cases[] = {{0, 0}, {1, 0}, {2, 25}, {3, 50}, {6, 125}};
    for (const Case& c : cases)
        EXPECT_EQ(rules::ComboBonus(payouts, c.merged), c.bonus) << c.merged;
}

// An unlock happens when the kind a merge makes equals the unlocked number, which then rises by
// one. From a new number of twelve on, the lowest dealt kind rises too: with 11 unlocked, merging
// kind 10 makes kind 11, giving 12 unlocked and lowest kind 1.
TEST(Merge, ReachingTheUnlockedNumberUnlocksAndFromTwelveRetires) {
    struct Case {
        int unlocked, minDealt, mergedKind;
        int unlockedAfter, minDealtAfter;
    } cases[] = {
        {5, 0, 4, 6, 0},     // 4 -> 5 == unlocked: unlock
        {5, 0, 2, 5, 0},     // below the unlocked number: nothing
        {11, 0, 10, 12, 1},  // the twelfth unlocked kind retires kind 0
        {14, 3, 13, 15, 4},
    };
    for (const Case& c : cases) {
        // The second slot holds the lowest dealt kind twice around one key of the next kind, so a
        // retirement takes out two keys and leaves one.
        Board board{{open(ten(c.mergedKind)), open({c.minDealt, c.minDealt + 1, c.minDealt})}};
        rules::KeyProgression progression{c.unlocked, c.minDealt, 30};
        rules::Wallet wallet;
        const rules::Events events = rules::Merge(board, progression, wallet, {0}, {10, 5});
        EXPECT_EQ(progression.unlockedKeyNumber, c.unlockedAfter) << c.mergedKind;
        EXPECT_EQ(progression.minSpawnableKeyIndex, c.minDealtAfter) << c.mergedKind;
        const bool retired = c.minDealtAfter > c.minDealt;
        EXPECT_EQ(board.At(1).kinds.size(), retired ? 1u : 3u) << "retired keys leave the board";
        EXPECT_EQ(countOf(events, Event::Type::KeysRetired), retired ? 1 : 0);
    }
}

TEST(Merge, TwoUnlocksInOneMergeRetireBothKinds) {
    // The second retirement must not leave the first retired kind behind.
    Board board{{open(ten(10)), open(ten(11)), open({0, 1, 0, 1, 2})}};
    // Slot 0 makes kind 11 and raises the number to 12. Slot 1 then makes kind 12, which matches
    // because of that first unlock, and raises it to 13. Kinds 0 and 1 retire, leaving the single
    // key 2.
    rules::KeyProgression progression{11, 0, 30};
    rules::Wallet wallet;
    rules::Merge(board, progression, wallet, {0, 1}, {10, 5});
    EXPECT_EQ(progression.unlockedKeyNumber, 13);
    EXPECT_EQ(progression.minSpawnableKeyIndex, 2);
    EXPECT_EQ(board.At(2).kinds, (std::vector<int>{2}));
}

TEST(Merge, HighestKindMergesIntoItself) {
    Board board{{open(ten(4))}};
    // With 5 kinds in the catalogue the highest is 4, so there is no kind 5 to merge into.
    rules::KeyProgression progression{5, 0, 5};
    rules::Wallet wallet;
    rules::Merge(board, progression, wallet, {0}, {10, 5});
    EXPECT_EQ(board.At(0).kinds, (std::vector<int>{4, 4}));
}

TEST(Merge, IncompleteSlotsDoNotMerge) {
    std::vector<int> odd = ten(3);
    // The slot is full but holds one key of another kind; being full is not enough, all ten must
    // match.
    odd[4] = 2;
    Board board{{open(odd)}};
    rules::KeyProgression progression{5, 0, 10};
    rules::Wallet wallet;
    EXPECT_TRUE(rules::Merge(board, progression, wallet, {0}, {10, 5}).empty());
    EXPECT_EQ(board.At(0).kinds, odd);
}

// A feed spends one key per matching lock. Three keys of kind 1 against locks 1, 2, 1 fill two,
// leaving one key and lock 2. The run ends up lowered in each case, even where no lock fitted.
TEST(Feed, LocksInOrderRestDropsLastLockOpensAndPays) {
    struct Case {
        const char* what;
        std::vector<int> run;
        std::vector<int> locks;
        bool predefined;
        int filled;
        bool opened;
        std::vector<int> locksLeft;
    } cases[] = {
        {"two of three matching locks", {1, 1, 1}, {1, 2, 1}, false, 2, false, {2}},
        {"more locks than keys", {1}, {1, 1}, false, 1, false, {1}},
        {"the last lock opens the box", {2, 2}, {2, 2}, true, 2, true, {}},
        {"no lock of the kind", {3, 3}, {1, 2}, false, 0, false, {1, 2}},
    };
    for (const Case& c : cases) {
        Board board{{open(c.run, static_cast<int>(c.run.size()))}};
        rules::BoxSequence sequence{0, 3, 0, {true, c.predefined, c.locks, {0}, 40}};
        rules::Wallet wallet{5.f};
        const rules::Events events = rules::Feed(board, sequence, wallet, 0);
        EXPECT_EQ(countOf(events, Event::Type::LockFilled), c.filled) << c.what;
        EXPECT_EQ(countOf(events, Event::Type::BoxOpened), c.opened ? 1 : 0) << c.what;
        EXPECT_EQ(board.At(0).kinds.size(), c.run.size() - static_cast<size_t>(c.filled)) << c.what;
        EXPECT_EQ(board.At(0).lifted, 0) << c.what;
        EXPECT_EQ(sequence.box.lockKinds, c.locksLeft) << c.what;
        EXPECT_FLOAT_EQ(wallet.money, c.opened ? 45.f : 5.f) << c.what;
        EXPECT_EQ(sequence.predefinedBoxIndex, c.opened && c.predefined ? 1 : 0) << c.what;
    }
}

// Locks start at the unlocked number plus two and go down one kind after each pair: 6 unlocked
// gives 8, 8, 7, 7 and so on. Box indexes 0 and 1 get eight locks, the later ones twelve unless
// the catalogue is empty.
TEST(RuleBox, LocksCountDownInPairsRewardsDrawnPerPlaceMoneyGrows) {
    struct Case {
        const char* what;
        rules::RuleBoxInput input;
        // The asked kinds brought into the catalogue: with 10 kinds an asked 11 becomes 9, and
        // with 3 kinds an asked -1 becomes 0.
        std::vector<int> locks;
        std::vector<int> asked;
        int rewardKinds;  // rewards are drawn from [0, rewardKinds)
        // Base money plus the increase times the box index plus one: 20 + 15 * 3 = 65 for index 2.
        // The last case would come to 102,000,000,000, so it must stop at the int limit instead of
        // overflowing.
        int money;
    } cases[] = {
        {"the first box: 8 locks from two above the unlocked number",
         {0, 6, 30, 4, 20, 15},
         {8, 8, 7, 7, 6, 6, 5, 5},
         {8, 8, 7, 7, 6, 6, 5, 5},
         2,
         35},
        {"the second box: 8 locks, one increase more",
         {1, 6, 30, 4, 20, 15},
         {8, 8, 7, 7, 6, 6, 5, 5},
         {8, 8, 7, 7, 6, 6, 5, 5},
         2,
         50},
        {"from the third on: 12 locks and the third reward kind",
         {2, 6, 30, 4, 20, 15},
         {8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3},
         {8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3},
         3,
         65},
        {"asked beyond the catalogue: the nearest kind",
         {0, 9, 10, 2, 0, 0},
         {9, 9, 9, 9, 9, 9, 8, 8},
         {11, 11, 10, 10, 9, 9, 8, 8},
         2,
         0},
        {"below the catalogue's start too",
         {5, 0, 3, 0, 80, 0},
         {2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         {2, 2, 1, 1, 0, 0, -1, -1, -2, -2, -3, -3},
         3,
         80},
        {"an empty lock catalogue: no locks", {3, 6, 0, 1, 0, 1}, {}, {}, 2, 4},
        {"the money stops at the largest int",
         {99'999'999, 6, 30, 0, 2'000'000'000, 1'000},
         {8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3},
         {8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3},
         3,
         std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> asks;
        // Hands out 0, 1, 2 and so on modulo high, so place i expects i % rewardKinds: four places
        // over three kinds get 0, 1, 2, 0.
        int next = 0;
        const rules::RuleBox box = rules::MakeRuleBox(c.input, [&](int low, int high) {
            asks.emplace_back(low, high);
            return (next++) % high;
        });
        EXPECT_EQ(box.locks, c.locks) << c.what;
        EXPECT_EQ(box.asked, c.asked) << c.what;
        EXPECT_EQ(box.money, c.money) << c.what;
        // One draw per reward place, in place order, and the reward is what was drawn.
        ASSERT_EQ(asks.size(), static_cast<size_t>(c.input.rewardPlaces)) << c.what;
        // Fatal checks, because the loop below indexes both lists and must not run past the end of
        // either.
        ASSERT_EQ(box.rewards.size(), asks.size()) << c.what;
        for (size_t i = 0; i < asks.size(); ++i) {
            EXPECT_EQ(asks[i], std::make_pair(0, c.rewardKinds)) << c.what;
            EXPECT_EQ(box.rewards[i], static_cast<int>(i) % c.rewardKinds) << c.what;
        }
    }
}

// Each event's index refers to the lock list at that moment, with earlier fills already gone.
// Locks 2, 1, 3, 1 lose index 1 first; in the remaining 2, 3, 1 the second match stands at index
// 2.
TEST(Feed, EventsNameEachLockWhereItStoodWhenFilled) {
    Board board{{open({1, 1}, 2)}};
    rules::BoxSequence sequence{0, 0, 0, {true, false, {2, 1, 3, 1}, {}, 10}};
    rules::Wallet wallet;
    const rules::Events events = rules::Feed(board, sequence, wallet, 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].lock, 1);
    EXPECT_EQ(events[1].lock, 2);  // the former fourth lock, third once the second is gone
}

// FedLocks gives indexes into the list before the feed, unlike the events of Feed, whose indexes
// shift as locks go. Locks 2, 1, 3, 1, 1 and two keys of kind 1 give 1 and 3. Running the real
// feed afterwards keeps preview and rule in step.
TEST(Feed, FedLocksNameTheLocksAFeedWouldFillBeforeItHappens) {
    struct Case {
        const char* what;
        std::vector<int> run;
        // With 0 the preview takes the whole top run, three keys in the second case. A positive
        // count limits it to the lifted keys, even when more of the same kind lie below.
        int lifted;
        std::vector<int> locks;
        bool present;
        std::vector<int> fed;
    } cases[] = {
        {"first locks of the kind, one per key", {1, 1}, 2, {2, 1, 3, 1, 1}, true, {1, 3}},
        {"the top run when nothing is lifted", {4, 1, 1, 1}, 0, {1, 1, 1, 1}, true, {0, 1, 2}},
        {"only the lifted part of the run", {1, 1, 1}, 1, {1, 1}, true, {0}},
        {"no lock of the kind", {3}, 1, {1, 2}, true, {}},
        {"no box standing", {1}, 1, {1}, false, {}},
    };
    for (const Case& c : cases) {
        Board board{{open(c.run, c.lifted)}};
        const rules::StandingBox box{c.present, false, c.locks, {}, 10};
        EXPECT_EQ(rules::FedLocks(board, 0, box), c.fed) << c.what;
        EXPECT_EQ(rules::FeedCount(board, 0, box), static_cast<int>(c.fed.size())) << c.what;
        // The feed itself fills exactly those locks.
        rules::BoxSequence sequence{0, 0, 0, box};
        rules::Wallet wallet;
        std::vector<int> left;
        for (int i = 0; i < static_cast<int>(c.locks.size()); ++i)
            if (std::find(c.fed.begin(), c.fed.end(), i) == c.fed.end())
                left.push_back(c.locks[static_cast<size_t>(i)]);
        rules::Feed(board, sequence, wallet, 0);
        // Compared while a box stands with locks left; of these cases just the one without a box
        // skips it.
        if (c.present && !left.empty()) {
            EXPECT_EQ(sequence.box.lockKinds, left) << c.what;
        }
    }
}

// Draws from a fixed list, checking each range.
struct Scripted {
    // Listed in the order the code draws, so a changed order shows up as a range failure or a
    // wrong result. Pass it through std::ref to check leftovers, since a copy would use up its own
    // list.
    std::deque<int> values;
    int operator()(int low, int high) {
        EXPECT_FALSE(values.empty());
        const int v = values.front();
        values.pop_front();
        EXPECT_GE(v, low);
        EXPECT_LT(v, high);
        return v;
    }
};

// The pool holds each kind twice. Its number of kinds is the smaller of the unlocked number and
// the highest lock number, less one: 5 and 9 give four kinds, 0 to 3. Starting at 28, four kinds
// would reach 31, so the catalogue of 30 cuts them to 28 and 29.
TEST(Deal, PoolFromTheLowestDealtKindUpToTheBoxAndProgression) {
    struct Case {
        int unlocked, minDealt, kinds, highestLock;
        std::vector<int> pool;
    } cases[] = {
        {5, 0, 30, 9, {0, 0, 1, 1, 2, 2, 3, 3}},  // the unlocked number bounds it
        {9, 0, 30, 3, {0, 0, 1, 1}},              // the box bounds it
        {14, 2, 30, 20, {2, 2, 3, 3,  4,  4,  5,  5,  6,  6,  7,  7,  8,
                         8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14}},
        {5, 28, 30, 9, {28, 28, 29, 29}},  // never past the catalogue
        {5, 0, 30, 0, {}},                 // no box, no deal
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::DealPool({c.unlocked, c.minDealt, c.kinds}, c.highestLock), c.pool);
}

// DealPoolKinds counts before the catalogue cuts the range, and the second function counts what is
// cut. With 40 unlocked and lock 40 there are 39 kinds, 0 to 38, and 30 to 38 are the nine beyond.
TEST(Deal, PoolKindsBeyondTheCatalogueAreCounted) {
    struct Case {
        int unlocked, minDealt, kinds, highestLock;
        int poolKinds, beyond;
    } cases[] = {
        {5, 0, 30, 9, 4, 0},    // four kinds, all catalogued
        {5, 28, 30, 9, 4, 2},   // kinds 30 and 31 do not exist
        {5, 30, 30, 9, 4, 4},   // nothing left to deal
        {5, 0, 30, 0, 0, 0},    // no box
        {0, 0, 30, 9, 0, 0},    // nothing unlocked
        {40, 0, 30, 40, 39, 9}  // a progression past the catalogue
    };
    for (const Case& c : cases) {
        const rules::KeyProgression progression{c.unlocked, c.minDealt, c.kinds};
        EXPECT_EQ(rules::DealPoolKinds(progression, c.highestLock), c.poolKinds) << c.minDealt;
        EXPECT_EQ(rules::DealPoolBeyondCatalogue(progression, c.highestLock), c.beyond)
            << c.minDealt;
        EXPECT_EQ(static_cast<int>(rules::DealPool(progression, c.highestLock).size()),
                  2 * (c.poolKinds - c.beyond))
            << c.minDealt;
    }
}

TEST(Deal, GetKeyIsOfferedAboveFourFreePlacesTheShuffleFromFour) {
    using rules::DealOffer;
    struct Case {
        int free;
        DealOffer offer;
    } cases[] = {{0, DealOffer::Shuffle},
                 {4, DealOffer::Shuffle},
                 {5, DealOffer::GetKey},
                 {40, DealOffer::GetKey}};
    for (const Case& c : cases) EXPECT_EQ(rules::OfferFor(c.free), c.offer) << c.free;
    // Only the bought slots' places count: the locked one's ten do not.
    const Board board{{open({1, 1, 1, 1, 1, 1, 1, 1}), open(ten(2)), {false, {}, 0}}};
    // Eight keys leave 2 places and the full slot none. Counting the unbought slot would make 12
    // and turn the offer into GetKey.
    EXPECT_EQ(rules::FreePlacesOnBoughtSlots(board), 2);
    EXPECT_EQ(rules::OfferFor(rules::FreePlacesOnBoughtSlots(board)), DealOffer::Shuffle);
}

// The upper bound is exclusive and falls with the free places so that the hand still fits: 6 free
// draws 2 to 4 keys, 3 free draws 1 or 2.
TEST(Deal, CountsByFreePlaces) {
    struct Case {
        int free, low, high;
    } cases[] = {{10, 2, 5}, {6, 2, 5}, {5, 1, 5}, {4, 1, 4}, {3, 1, 3}, {2, 1, 3}};
    for (const Case& c : cases) {
        int askedLow = -1, askedHigh = -1;
        rules::DealCount(c.free, [&](int low, int high) {
            askedLow = low;
            askedHigh = high;
            return low;
        });
        EXPECT_EQ(askedLow, c.low) << c.free;
        EXPECT_EQ(askedHigh, c.high) << c.free;
    }
    // With one place or none there is no choice, so the count is the free number itself. The empty
    // callable shows that no draw is made.
    EXPECT_EQ(rules::DealCount(1, {}), 1);
    EXPECT_EQ(rules::DealCount(0, {}), 0);
}

TEST(Deal, LeavesOneSlotOutPaysAndDealsOneKindPerSlot) {
    Board board{{open({}), open({1, 1, 1, 1, 1, 1, 1, 1}), open(ten(0)), open({})}};
    rules::Wallet wallet{20.f};
    // Leave out open slot 1 of [0, 1, 3]; slot 0: 3 keys of pool[2]; slot 3: 2 keys of pool[0].
    Scripted random{{1, 3, 2, 2, 0}};
    // Receives the pool after the deal. From 0, 0, 1, 1, 2, 2, 3, 3 slot 0 takes one entry of kind
    // 1 and slot 3 one of kind 0: one entry goes per slot, not per key.
    std::vector<int> left;
    const rules::Events events =
        rules::Deal(board, wallet, {5, 0, 30}, {0, 1, 2, 3}, 9, 15.f, std::ref(random), &left);
    EXPECT_FLOAT_EQ(wallet.money, 5.f);
    EXPECT_EQ(board.At(0).kinds, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(board.At(3).kinds, (std::vector<int>{0, 0}));
    EXPECT_EQ(board.At(1).kinds.size(), 8u);
    EXPECT_EQ(countOf(events, Event::Type::Dealt), 2);
    EXPECT_EQ(left, (std::vector<int>{0, 1, 2, 2, 3, 3}));
    // All five draws were used: one to leave out a slot, then a count and a pool index for each of
    // two slots.
    EXPECT_TRUE(random.values.empty());
}

TEST(Deal, FreeBelowThePriceAndNothingChargedForAnEmptyHand) {
    Board board{{open({})}};
    // 10 is below the price of 15, so the deal goes ahead without a charge. A single open slot is
    // not left out and costs no draw for that: the script holds just the count and the pool index.
    rules::Wallet poor{10.f};
    Scripted random{{2, 0}};
    rules::Deal(board, poor, {5, 0, 30}, {0}, 9, 15.f, std::ref(random));
    EXPECT_FLOAT_EQ(poor.money, 10.f);
    EXPECT_EQ(board.At(0).kinds.size(), 2u);

    Board full{{open(ten(1))}};
    rules::Wallet rich{100.f};
    // No place is free, so the call must end before any draw, as the callable is empty, and before
    // any charge.
    EXPECT_TRUE(rules::Deal(full, rich, {5, 0, 30}, {0}, 9, 15.f, {}).empty());
    EXPECT_FLOAT_EQ(rich.money, 100.f);
}

TEST(Shuffle, KeepsTheTwoHighestKindsOrHalfOfTheCommonest) {
    // The two highest kinds are taken across the bought slots; the 9 in the unbought one is
    // ignored.
    EXPECT_EQ(rules::ShuffleKinds(Board{{open({0, 3, 1}), open({5, 0}), {false, {9}, 0}}}),
              (std::vector<int>{5, 3}));
    struct Case {
        std::vector<int> kinds;
        std::vector<int> shuffleKinds;
        std::vector<int> after;
    } cases[] = {
        {{1, 5, 2, 3, 5}, {5, 3}, {5, 3, 5}},        // keeps the shuffle kinds in place order
        {{1, 1, 1, 1, 2, 2, 4}, {5, 3}, {2, 1, 1}},  // half of the two commonest, highest first
        {{0, 0, 0, 0, 1}, {5, 3}, {}},               // kind 0 is left out, a single key too
        {{}, {5, 3}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::ShuffledContents(c.kinds, c.shuffleKinds), c.after);
}

// Halves round down, so five 4s keep two and a value seen once keeps none. The output goes by
// frequency, with ties by first appearance: four 1s and three 3s give 1, 1, 3 although the 3s come
// first.
TEST(Shuffle, KeepsHalfOfTheTwoMostFrequentValues) {
    struct Case {
        std::vector<int> in, out;
    };
    const Case cases[] = {
        {{3, 3, 3, 5, 5, 1, 1, 1, 1}, {1, 1, 3}},  // counts 4, 3, 2: the 5s are third
        {{2, 2, 4, 4, 6, 6}, {2, 4}},              // a three-way tie: the earliest two
        {{7, 8, 9}, {}},                           // every count is 1
        {{}, {}},
        {{4, 4, 4, 4, 4}, {4, 4}},
        {{9, 2, 2, 9, 9}, {9, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(rules::KeepHalfOfEachNumber(c.in), c.out);
}

TEST(Shuffle, OneSlotIsRefilledOnItsOwnAndTheOthersAreLeftAlone) {
    Board board{{open({1, 5, 2, 3, 5}, 2), open({4, 4})}};
    // The kinds to keep are passed in, not worked out from the board. Taken from this board they
    // would be 5 and 4, and slot 0 would lose its 3.
    const rules::Events events = rules::ShuffleSlot(board, 0, {5, 3});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Event::Type::Refilled);
    EXPECT_EQ(events[0].kinds, (std::vector<int>{5, 3, 5}));
    EXPECT_EQ(board.At(0).kinds, (std::vector<int>{5, 3, 5}));
    EXPECT_EQ(board.At(0).lifted, 0);
    EXPECT_EQ(board.At(1).kinds, (std::vector<int>{4, 4}));
    EXPECT_TRUE(rules::ShuffleSlot(board, 2, {5, 3}).empty());
}

// The two highest kinds of the whole board are 4 and 3. Slot 0 has neither, so it keeps half of
// its commonest: four 2s become two and two 1s become one.
TEST(Shuffle, RefillsEverySlot) {
    Board board{{open({1, 1, 2, 2, 2, 2}), open({4, 1, 3})}};
    const rules::Events events = rules::Shuffle(board);
    EXPECT_EQ(countOf(events, Event::Type::Refilled), 2);
    EXPECT_EQ(board.At(0).kinds, (std::vector<int>{2, 2, 1}));  // no key of the kinds 4 and 3
    EXPECT_EQ(board.At(1).kinds, (std::vector<int>{4, 3}));
}

// The search includes the starting index and stops at the first nonzero lock count. A result equal
// to the list size means no designed box is left.
TEST(BoxSequence, BoxesWithoutALockArePassedOverToTheNextDesignedOrARuleBox) {
    struct Case {
        const char* what;
        std::vector<int> lockCounts;
        int index, next;
    } cases[] = {
        {"the standing index has locks", {3, 0, 2}, 0, 0},
        {"one empty box passed over", {3, 0, 2}, 1, 2},
        {"empty boxes to the end: a rule box", {3, 0, 0}, 1, 3},
        {"the sequence is over", {3, 2}, 2, 2},
        {"no designed boxes", {}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::NextDesignedBox(c.lockCounts, c.index), c.next) << c.what;
}

// Without locks the answer is 0, the value for which DealPool gives an empty pool.
TEST(BoxSequence, HighestLockNumberOfTheWaitingLocks) {
    EXPECT_EQ(rules::HighestLockNumber({}), 0);
    EXPECT_EQ(rules::HighestLockNumber({3, 9, 2}), 9);
    EXPECT_EQ(rules::HighestLockNumber({4}), 4);
}

// The kind must be at least 0 and below both the unlocked number and the catalogue size: with 5
// unlocked, 4 fits and 5 does not. With nothing unlocked, 0 still fits.
TEST(KeyProgression, ASavedLowestDealtKindFitsBelowTheUnlockedNumber) {
    struct Case {
        int unlocked, minDealt, kinds;
        bool fits;
    } cases[] = {
        {5, 0, 30, true},   {5, 4, 30, true},   {5, 5, 30, false},  // an unlocked kind stays dealt
        {5, -1, 30, false}, {40, 29, 30, true}, {40, 30, 30, false},  // inside the catalogue
        {0, 0, 30, true},                                             // nothing unlocked yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::LowestDealtKindFits({c.unlocked, c.minDealt, c.kinds}), c.fits)
            << c.unlocked << " " << c.minDealt;
}

// The rule adds one to the designer's start for each unlock from the twelfth on: 2 + (15 - 11) =
// 6.
TEST(KeyProgression, TheLowestDealtKindByRuleFollowsTheUnlocks) {
    struct Case {
        int designedStart, unlocked, kinds, byRule;
    } cases[] = {
        {0, 5, 30, 0},                    // below twelve nothing retires
        {0, 11, 30, 0},  {0, 12, 30, 1},  // the twelfth unlock retires the first kind
        {0, 15, 30, 4},  {2, 15, 30, 6},  // from the designer's start
        {0, 40, 30, 29},                  // never past the catalogue's last kind
    };
    for (const Case& c : cases) {
        const int byRule = rules::LowestDealtKindByRule(c.designedStart, c.unlocked, c.kinds);
        EXPECT_EQ(byRule, c.byRule) << c.unlocked;
        EXPECT_TRUE(rules::LowestDealtKindFits({c.unlocked, byRule, c.kinds})) << c.unlocked;
    }
    // The same number the unlock rule reaches one merge at a time.
    rules::KeyProgression played{4, 0, 30};
    while (played.unlockedKeyNumber < 20) rules::Unlock(played, played.unlockedKeyNumber);
    // Going from 4 to 20, the loop passes the numbers 12 to 20, nine unlocks that each retire a
    // kind, so both ways give 9.
    EXPECT_EQ(rules::LowestDealtKindByRule(0, 20, 30), played.minSpawnableKeyIndex);
}

// The result is the larger of the fresh count and the highest board kind plus one, limited to the
// catalogue size. Kinds count from 0, so kind 25 needs 26 unlocked; -1 stands for a board without
// keys.
TEST(KeyProgression, ADamagedUnlockedNumberCoversTheSavedBoard) {
    struct Case {
        int fresh, highestBoardKind, kinds, unlocked;
    } cases[] = {
        {3, -1, 30, 3},                  // an empty board: the fresh game's count
        {3, 1, 30, 3},   {3, 2, 30, 3},  // kinds the fresh game already deals
        {3, 25, 30, 26},                 // a late board: every kind on it is unlocked
        {3, 40, 30, 30},                 // never past the catalogue
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::UnlockedKeyNumberForBoard(c.fresh, c.highestBoardKind, c.kinds),
                  c.unlocked)
            << c.highestBoardKind;
}

}  // namespace
