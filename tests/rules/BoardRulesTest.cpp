/*
 * Checks the board's rules on plain values, with no scene or host: which moves and purchases are
 * allowed, and what applying them does to the board and the wallet. Most tests walk a table of
 * cases, building a board for each one and naming the failing case in the message. The checking
 * functions report a verdict, while Lift, ApplyMove and BuySlot change the board they are given
 * and return events. The yes-or-no helpers are held to the same answers as the full verdicts.
 */
#include <gtest/gtest.h>

#include "rules/Board.h"
#include "rules/Moves.h"
#include "rules/SlotPurchase.h"

namespace {

using rules::Board;
using rules::Event;
using rules::MoveVerdict;

// An unlocked slot. Kinds run from the bottom key to the top one, so the last number is the key
// that can move; lifted says how many keys at the top are held up.
rules::Slot open(std::vector<int> kinds, int lifted = 0) {
    return {true, std::move(kinds), lifted};
}
rules::Slot locked() {
    return {false, {}, 0};
}
// A full slot of one kind. The round brackets matter: braces would make a vector of two numbers,
// 10 and the kind.
std::vector<int> ten(int kind) {
    return std::vector<int>(10, kind);
}

TEST(MoveRule, VerdictsAndCounts) {
    struct Case {
        const char* what;
        Board board;
        int from, to;
        MoveVerdict::Kind kind;
        int count;
    };
    using K = MoveVerdict::Kind;
    // A slot holds ten keys. In the partial case the target has eight, so two of the four lifted
    // keys fit and the count is 2. Without a lift the run is read from the top: {1, 4, 4} gives 2.
    // Refused moves carry a count of 0.
    const Case cases[] = {
        {"onto an empty slot, the whole run",
         {{open({1, 2, 2, 2}, 3), open({})}},
         0,
         1,
         K::Accepted,
         3},
        {"onto the same kind", {{open({2, 2}, 2), open({1, 2})}}, 0, 1, K::Accepted, 2},
        {"partial: only the free places",
         {{open({3, 3, 3, 3}, 4), open({3, 3, 3, 3, 3, 3, 3, 3})}},
         0,
         1,
         K::Accepted,
         2},
        {"a plan without a lift uses the top run",
         {{open({1, 4, 4}), open({4})}},
         0,
         1,
         K::Accepted,
         2},
        {"the lifted slot itself", {{open({1}, 1), open({})}}, 0, 0, K::SameSlot, 0},
        {"a full slot", {{open({2}, 1), open(ten(2))}}, 0, 1, K::TargetFull, 0},
        {"another kind on top", {{open({2}, 1), open({1, 3})}}, 0, 1, K::Mismatch, 0},
        {"a locked target", {{open({2}, 1), locked()}}, 0, 1, K::Invalid, 0},
        {"nothing to move", {{open({}), open({})}}, 0, 1, K::Invalid, 0},
        {"no such slot", {{open({2}, 1)}}, 0, 5, K::Invalid, 0},
    };
    for (const Case& c : cases) {
        const MoveVerdict v = rules::CheckMove(c.board, c.from, c.to);
        EXPECT_EQ(v.kind, c.kind) << c.what;
        EXPECT_EQ(v.count, c.count) << c.what;
        // CanMove has to agree with the verdict in each case, so a partial move is also a yes.
        EXPECT_EQ(rules::CanMove(c.board, c.from, c.to), c.kind == K::Accepted) << c.what;
    }
}

TEST(MoveRule, ApplyMovesWhatFitsAndDropsTheRest) {
    // Four 3s lie on top of a 1, and the target has eight 3s and two free places.
    Board board{{open({1, 3, 3, 3, 3}), open({3, 3, 3, 3, 3, 3, 3, 3})}};
    ASSERT_EQ(rules::Lift(board, 0).front().count, 4);
    const rules::Events events = rules::ApplyMove(board, 0, 1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, Event::Type::Moved);
    EXPECT_EQ(events[0].count, 2);
    // Places count from 0: keys 0 to 7 are taken, so the first one moved lands at 8.
    EXPECT_EQ(events[0].place, 8);
    EXPECT_EQ(events[1].type, Event::Type::Dropped);
    EXPECT_EQ(events[1].count, 2);
    // Two of the five keys have gone. The two that did not fit stay here, and lifted goes back to
    // 0 even though the move was only partial.
    EXPECT_EQ(board.At(0).kinds, (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(board.At(1).kinds, ten(3));
    EXPECT_EQ(board.At(0).lifted, 0);
    EXPECT_TRUE(board.IsComplete(1));
}

TEST(MoveRule, RefusedMoveDropsTheRunAndChangesNoKeys) {
    Board board{{open({1, 2}), open({1, 3})}};
    rules::Lift(board, 0);
    // Copied after the lift, so its lifted count differs from the final board's. That is why the
    // keys are compared slot by slot and not the boards as a whole.
    const Board before = board;
    const rules::Events events = rules::ApplyMove(board, 0, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Event::Type::Dropped);
    EXPECT_EQ(board.At(0).kinds, before.At(0).kinds);
    EXPECT_EQ(board.At(1).kinds, before.At(1).kinds);
    EXPECT_EQ(board.At(0).lifted, 0);
}

TEST(Completion, TenKeysOfOneKindOnly) {
    std::vector<int> oddInTheMiddle = ten(4);
    // The slot is still full and its top key is still a 4, so looking only at the size and the top
    // would wrongly call it complete.
    oddInTheMiddle[5] = 3;
    struct Case {
        std::vector<int> kinds;
        bool complete;
    } cases[] = {
        {ten(4), true}, {oddInTheMiddle, false}, {std::vector<int>(9, 4), false}, {{}, false}};
    for (const Case& c : cases) {
        const Board board{{open(c.kinds)}};
        EXPECT_EQ(board.IsComplete(0), c.complete) << c.kinds.size();
    }
}

TEST(SlotPurchase, OnlyTheFirstLockedSlotAndOnlyWhenPaid) {
    struct Case {
        const char* what;
        int slot;
        float money;
        bool bought;
    } cases[] = {{"first locked, enough", 1, 100.f, true},
                 {"first locked, exactly enough", 1, 50.f, true},
                 {"first locked, too little", 1, 49.f, false},
                 {"a later locked slot", 2, 1000.f, false},
                 {"an open slot", 0, 1000.f, false}};
    for (const Case& c : cases) {
        // A new board and wallet for each case, since a purchase changes both. Slot 1 is the first
        // locked one and the price is 50.
        Board board{{open({}), locked(), locked()}};
        rules::Wallet wallet{c.money};
        const rules::Events events = rules::BuySlot(board, wallet, c.slot, 50);
        EXPECT_EQ(!events.empty(), c.bought) << c.what;
        // Slot 0 was open from the start, so it reads as unlocked although nothing was bought.
        EXPECT_EQ(board.At(c.slot).unlocked, c.bought || c.slot == 0) << c.what;
        // A refused purchase must leave the money untouched; 100 becomes 50 only when the slot is
        // bought.
        EXPECT_FLOAT_EQ(wallet.money, c.bought ? c.money - 50.f : c.money) << c.what;
    }
}

TEST(SlotPurchase, VerdictSaysWhyAndHowMuchIsMissing) {
    using K = rules::PurchaseVerdict::Kind;
    // missing is filled in only for ShortOfMoney. A slot that is not for sale gives 0 even with an
    // empty wallet, so the slot is judged ahead of the money.
    struct Case {
        const char* what;
        int slot;
        float money;
        int price;
        K kind;
        int missing;
    } cases[] = {
        {"paid in full", 1, 50.f, 50, K::Accepted, 0},
        {"short by whole units", 1, 30.f, 50, K::ShortOfMoney, 20},
        // The balance shows whole units: 49.5 reads as 49, so one more is needed.
        {"short by a fraction", 1, 49.5f, 50, K::ShortOfMoney, 1},
        {"an empty wallet", 1, 0.f, 250, K::ShortOfMoney, 250},
        {"a later locked slot, rich", 2, 1000.f, 50, K::NotForSale, 0},
        {"a later locked slot, poor", 2, 0.f, 50, K::NotForSale, 0},
        {"an open slot", 0, 1000.f, 50, K::NotForSale, 0},
        {"no such slot", 7, 1000.f, 50, K::NotForSale, 0},
        {"no price", 1, 1000.f, -1, K::NotForSale, 0},
    };
    for (const Case& c : cases) {
        const Board board{{open({}), locked(), locked()}};
        const rules::PurchaseVerdict v =
            rules::CheckSlotPurchase(board, rules::Wallet{c.money}, c.slot, c.price);
        EXPECT_EQ(v.kind, c.kind) << c.what;
        EXPECT_EQ(v.missing, c.missing) << c.what;
        // The short form must say yes for Accepted alone; being short of money and not being for
        // sale are both a no.
        EXPECT_EQ(rules::CanBuySlot(board, rules::Wallet{c.money}, c.slot, c.price),
                  c.kind == K::Accepted)
            << c.what;
    }
}

}  // namespace
