/*
 * Runs actions through rules::Apply and compares the verdict, the order of events and the whole
 * resulting state. The helpers build a small GameState; the table test applies the action to one
 * copy and edits a second copy by hand into the state it expects. Comparing whole states also
 * catches side effects, such as a refused action that changes the wallet. Two shorter tests cover
 * the missing amount of a refused purchase and the highest lock number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rules/Apply.h"
#include "rules/GameState.h"

namespace {

using rules::Action;
using rules::Event;
using rules::GameState;
using K = rules::Verdict::Kind;
using T = Event::Type;

// Keys run from bottom to top, so the lifted ones are the last elements: open({1, 3, 3, 3}, 3) has
// the 3s up and the 1 resting.
rules::Slot open(std::vector<int> kinds, int lifted = 0) {
    return {true, std::move(kinds), lifted};
}
rules::Slot locked() {
    return {false, {}, 0};
}
std::vector<int> ten(int kind) {
    return std::vector<int>(10, kind);
}

// A small game: `slots` on the board, 20 kinds numbered from 1, merges paying 10 with a combo
// bonus of 5, slots priced 100 each, get-key at 15, and 40 in the wallet.
GameState game(std::vector<rules::Slot> slots, std::vector<int> lockKinds = {}) {
    GameState s;
    // The parameter is moved from here, so the price list below has to take its size from the
    // board.
    s.board.slots = std::move(slots);
    // With 4 unlocked, a merge that makes kind 4 unlocks another kind: ten 3s do that, ten 2s do
    // not.
    s.progression = {.unlockedKeyNumber = 4, .minSpawnableKeyIndex = 0, .kinds = 20};
    s.wallet.money = 40.f;
    s.terms.payouts = {.perSlot = 10, .comboBonus = 5};
    s.terms.slotPrices.assign(s.board.slots.size(), 100);
    s.terms.getKeyPrice = 15.f;
    // Kind k carries number k + 1, so a lock of kind 3 is number 4 and lets a deal use three
    // kinds, 0 to 2.
    for (int kind = 0; kind < 20; ++kind) s.terms.keyNumbers.push_back(kind + 1);
    s.boxes.predefinedBoxCount = 3;
    // An empty list leaves the box at its default, which the cases use as no box standing.
    if (!lockKinds.empty()) {
        s.boxes.box = {.present = true,
                       .predefined = true,
                       .lockKinds = lockKinds,
                       .rewards = {},
                       .money = 30};
    }
    return s;
}

GameState withMoney(GameState s, float money) {
    s.wallet.money = money;
    return s;
}

// Keeps the order and drops the other event data, so one vector comparison covers both number and
// sequence.
std::vector<T> types(const rules::Events& events) {
    std::vector<T> out;
    for (const Event& e : events) out.push_back(e.type);
    return out;
}

// The same draw every time: the lowest number of the range.
int lowest(int low, int /*high*/) {
    // In a deal this leaves out the first open slot, gives the smallest count and takes the first
    // pool entry.
    return low;
}

TEST(GameStateApply, EveryActionItsVerdictEventsAndState) {
    struct Case {
        std::string what;
        GameState before;
        Action action;
        // Where two rules fail, the table fixes which one is named: buying slot 2 with 40 in hand
        // at a price of 100 gives NotForSale, not ShortOfMoney.
        K verdict;
        // The unit depends on the action: keys for lift, drop and move, locks for a feed, slots
        // for merge, deal and shuffle. Two keys dealt into one slot count 1, and an empty slot
        // counts as refilled. A purchase reports 0.
        int count;
        // A refusal can still have events: a move onto a full slot, another kind or the same slot
        // puts the lifted run down and reports Dropped. A locked target leaves the run up without
        // an event.
        std::vector<T> events;
        // What the state is after it, as a change of `before`; nothing: unchanged.
        std::function<void(GameState&)> after;
    };
    const Case cases[] = {
        // Lift and drop.
        {"lift the top run",
         game({open({1, 2, 2}), open({})}),
         Action::Lift(0),
         K::Accepted,
         2,
         {T::Lifted},
         [](GameState& s) { s.board.At(0).lifted = 2; }},
        {"lift drops the run lifted before",
         game({open({1}, 1), open({3})}),
         Action::Lift(1),
         K::Accepted,
         1,
         {T::Dropped, T::Lifted},
         [](GameState& s) {
             // The old run goes down before the new one rises, so the two slots do not have keys
             // up together.
             s.board.At(0).lifted = 0;
             s.board.At(1).lifted = 1;
         }},
        {"lift the run already up",
         game({open({1}, 1)}),
         Action::Lift(0),
         K::AlreadyLifted,
         0,
         {},
         nullptr},
        {"lift an empty slot", game({open({})}), Action::Lift(0), K::SlotEmpty, 0, {}, nullptr},
        {"lift a locked slot",
         game({open({1}), locked()}),
         Action::Lift(1),
         K::SlotLocked,
         0,
         {},
         nullptr},
        {"lift beyond the board",
         game({open({1})}),
         Action::Lift(3),
         K::NoSuchSlot,
         0,
         {},
         nullptr},
        {"drop the lifted run",
         game({open({2, 2}, 2)}),
         Action::Drop(0),
         K::Accepted,
         2,
         {T::Dropped},
         [](GameState& s) { s.board.At(0).lifted = 0; }},
        {"drop with nothing up",
         game({open({2, 2})}),
         Action::Drop(0),
         K::NothingLifted,
         0,
         {},
         nullptr},

        // Moves.
        {"move what fits, the rest drops back",
         game({open({1, 3, 3, 3}, 3), open(std::vector<int>(8, 3))}),
         Action::Move(0, 1),
         K::Accepted,
         2,
         {T::Moved, T::Dropped},
         [](GameState& s) {
             // Eight keys leave two free places, so two of the three 3s move and the third drops
             // back onto the 1.
             s.board.At(0) = open({1, 3});
             s.board.At(1) = open(ten(3));
         }},
        {"move onto the same slot",
         game({open({2}, 1), open({})}),
         Action::Move(0, 0),
         K::SameSlot,
         0,
         {T::Dropped},
         [](GameState& s) { s.board.At(0).lifted = 0; }},
        {"move onto a full slot",
         game({open({2}, 1), open(ten(4))}),
         Action::Move(0, 1),
         K::TargetFull,
         0,
         {T::Dropped},
         [](GameState& s) { s.board.At(0).lifted = 0; }},
        {"move onto another kind",
         game({open({2}, 1), open({5})}),
         Action::Move(0, 1),
         K::Mismatch,
         0,
         {T::Dropped},
         [](GameState& s) { s.board.At(0).lifted = 0; }},
        {"move onto a locked slot",
         game({open({2}, 1), locked()}),
         Action::Move(0, 1),
         K::SlotLocked,
         0,
         {},
         nullptr},
        {"move from an empty slot",
         game({open({}), open({})}),
         Action::Move(0, 1),
         K::SlotEmpty,
         0,
         {},
         nullptr},

        // Feeding the box.
        {"feed fills the locks asking for the kind",
         game({open({0, 2, 2, 2}, 3)}, {2, 1, 2}),
         Action::Feed(0),
         K::Accepted,
         2,
         {T::LockFilled, T::LockFilled, T::Dropped},
         [](GameState& s) {
             s.board.At(0) = open({0, 2});
             s.boxes.box.lockKinds = {1};
         }},
        {"the last lock opens the box, which pays and moves the sequence on",
         game({open({1}, 1)}, {1}),
         Action::Feed(0),
         K::Accepted,
         1,
         {T::LockFilled, T::BoxOpened, T::Paid},
         [](GameState& s) {
             // The run is used up, so no Dropped follows. The box pays 30 on top of 40, and
             // afterwards no box stands.
             s.board.At(0) = open({});
             s.boxes.box = {};
             s.boxes.predefinedBoxIndex = 1;
             s.wallet.money = 70.f;
         }},
        {"no lock asks for the kind",
         game({open({3}, 1)}, {1, 2}),
         Action::Feed(0),
         K::NoLockFits,
         0,
         {T::Dropped},
         [](GameState& s) { s.board.At(0).lifted = 0; }},
        {"no box standing",
         game({open({3}, 1)}),
         Action::Feed(0),
         K::NoBox,
         0,
         {T::Dropped},
         [](GameState& s) { s.board.At(0).lifted = 0; }},

        // Merging.
        {"one complete slot",
         game({open(ten(2)), open({1})}),
         Action::Merge(),
         K::Accepted,
         1,
         {T::Merged, T::Paid},
         [](GameState& s) {
             s.board.At(0) = open({3, 3});
             s.wallet.money = 50.f;
         }},
        {"two together pay the combo bonus and the unlock",
         game({open(ten(3)), open(ten(1))}),
         Action::Merge(),
         K::Accepted,
         2,
         {T::Merged, T::Paid, T::KindUnlocked, T::Merged, T::Paid, T::Paid},
         [](GameState& s) {
             // Slot 0 makes kind 4, so the unlock falls between the two merges. The combo is a
             // Paid event of its own at the end: 40 + 10 + 10 + 5 = 65.
             s.board.At(0) = open({4, 4});
             s.board.At(1) = open({2, 2});
             s.progression.unlockedKeyNumber = 5;
             s.wallet.money = 65.f;
         }},
        {"listed slots only",
         game({open(ten(2)), open(ten(1))}),
         Action::Merge({1}),
         K::Accepted,
         1,
         {T::Merged, T::Paid},
         [](GameState& s) {
             // Slot 0 is complete too but not listed, so it stays full and no combo is paid.
             s.board.At(1) = open({2, 2});
             s.wallet.money = 50.f;
         }},
        {"nothing complete",
         game({open(std::vector<int>(9, 2))}),
         Action::Merge(),
         K::NothingComplete,
         0,
         {},
         nullptr},

        // The get-key button and the shuffle.
        {"deal into the open slots, one left out, for the price",
         game({open({}), open({1}), locked()}, {3}),
         Action::Deal({0, 1, 2}, lowest),
         K::Accepted,
         1,
         {T::Paid, T::Dealt},
         [](GameState& s) {
             // Slot 0 is left out by the draw, and the locked slot is no candidate. Slot 1 has 9
             // free places, so the lowest count is two keys, both of kind 0.
             s.board.At(1) = open({1, 0, 0});
             s.wallet.money = 25.f;
         }},
        {"deal with no slot open",
         game({open({}), open({})}, {3}),
         Action::Deal({}, lowest),
         K::NoOpenSlot,
         0,
         {},
         nullptr},
        {"deal with no kind the box allows",
         game({open({}), open({})}, {0}),
         Action::Deal({0, 1}, lowest),
         K::NothingToDeal,
         0,
         {},
         nullptr},
        {"deal into the last free places",
         game({open(std::vector<int>(7, 1))}, {3}),
         Action::Deal({0}, lowest),
         K::Accepted,
         1,
         {T::Paid, T::Dealt},
         [](GameState& s) {
             s.board.At(0).kinds.push_back(0);
             s.wallet.money = 25.f;
         }},
        {"shuffle keeps the best kinds",
         game({open({1, 1, 5, 1, 4, 4, 1, 1, 5})}),
         Action::Shuffle(),
         K::Accepted,
         1,
         {T::Refilled},
         [](GameState& s) {
             // 5 and 4 are the two highest kinds; their keys all stay in place order, because
             // halving is for slots that hold neither.
             s.board.At(0) = open({5, 4, 4, 5});
         }},
        {"shuffle drops kind 0 beside the best kind",
         game({open({0, 0, 2}), open({})}),
         Action::Shuffle(),
         K::Accepted,
         2,
         {T::Refilled, T::Refilled},
         [](GameState& s) { s.board.At(0) = open({2}); }},

        // Buying slots.
        {"buy the first locked slot",
         withMoney(game({open({}), locked(), locked()}), 140.f),
         Action::BuySlot(1),
         K::Accepted,
         0,
         {T::SlotBought, T::Paid},
         [](GameState& s) {
             s.wallet.money = 40.f;
             s.board.At(1).unlocked = true;
         }},
        {"buy short of money",
         game({open({}), locked()}),
         Action::BuySlot(1),
         K::ShortOfMoney,
         0,
         {},
         nullptr},
        {"buy a later locked slot",
         game({open({}), locked(), locked()}),
         Action::BuySlot(2),
         K::NotForSale,
         0,
         {},
         nullptr},
        {"buy a bought slot", game({open({})}), Action::BuySlot(0), K::NotForSale, 0, {}, nullptr},
    };
    for (const Case& c : cases) {
        // Apply changes the state in place, so it gets a copy and c.before stays intact for
        // building the expected state.
        GameState state = c.before;
        const rules::Outcome outcome = rules::Apply(state, c.action);
        EXPECT_EQ(outcome.verdict.kind, c.verdict) << c.what;
        EXPECT_EQ(outcome.verdict.count, c.count) << c.what;
        EXPECT_EQ(types(outcome.events), c.events) << c.what;
        GameState expected = c.before;
        if (c.after) c.after(expected);
        // Comparing the parts first shows which one differs; the last comparison also covers the
        // rest, such as the terms.
        EXPECT_EQ(state.board, expected.board) << c.what;
        EXPECT_EQ(state.progression, expected.progression) << c.what;
        EXPECT_EQ(state.wallet, expected.wallet) << c.what;
        EXPECT_EQ(state.boxes, expected.boxes) << c.what;
        EXPECT_EQ(state, expected) << c.what;
    }
}

TEST(GameStateApply, ShortOfMoneySaysHowMuch) {
    GameState state = game({open({}), locked()});
    // The shortfall is taken from the whole money shown, 100 - 42 = 58; cutting 57.4 down to 57
    // would be one short.
    state.wallet.money = 42.6f;
    const rules::Outcome outcome = rules::Apply(state, Action::BuySlot(1));
    EXPECT_EQ(outcome.verdict.kind, K::ShortOfMoney);
    EXPECT_EQ(outcome.verdict.missing, 58);  // the balance shows 42
}

TEST(GameStateApply, HighestLockNumberReadsTheKindsNumbers) {
    GameState state = game({open({})}, {2, 7, 3});
    // Kind 7 now has number 30 instead of 8, so an answer worked out from the kind index would
    // fail.
    state.terms.keyNumbers[7] = 30;
    EXPECT_EQ(state.HighestLockNumber(), 30);
    state.boxes.box = {};
    EXPECT_EQ(state.HighestLockNumber(), 0);
}

}  // namespace
