/*
 * Carries out one player action on the game state and answers with a verdict and the events it
 * caused. `Apply` picks a handler by type; each handler checks its preconditions, calls the
 * matching rule and fills in the count. A refusal can still carry events, because some refused
 * actions change the board, so callers have to handle the events whatever the verdict says.
 * Several handlers ask their question before calling the rule, since the rule alters the state the
 * question is about.
 */
#include "rules/Apply.h"

#include <algorithm>

#include "rules/Deal.h"
#include "rules/Merge.h"
#include "rules/Moves.h"
#include "rules/Shuffle.h"
#include "rules/SlotPurchase.h"

namespace rules {

namespace {

using K = Verdict::Kind;

// `events` holds what happened in spite of the refusal; it is empty when the state was left alone.
Outcome refused(K kind, Events events = {}) {
    return {Verdict{.kind = kind}, std::move(events)};
}

// Why `slot` has no run to act on; Accepted when it has one.
K runRefusal(const Board& board, int slot) {
    // The order matters: `At` is reached only after `Has` has confirmed the slot, and a locked
    // slot is reported as locked even if it is also empty.
    if (!board.Has(slot)) return K::NoSuchSlot;
    if (!board.At(slot).unlocked) return K::SlotLocked;
    if (board.At(slot).kinds.empty()) return K::SlotEmpty;
    return K::Accepted;
}

Outcome lift(GameState& state, int slot) {
    Board& board = state.board;
    if (const K why = runRefusal(board, slot); why != K::Accepted) return refused(why);
    // Checked before the loop below, which would otherwise put this very run down and lift it
    // again.
    if (board.At(slot).lifted > 0) return refused(K::AlreadyLifted);
    // One run is up at a time: another one goes back down first.
    Events events;
    for (int other = 0; other < static_cast<int>(board.slots.size()); ++other) {
        Events dropped = rules::Drop(board, other);
        events.insert(events.end(), dropped.begin(), dropped.end());
    }
    Events lifted = rules::Lift(board, slot);
    // Relies on `Lift` reporting at least one event for a slot that passed the checks above. The
    // count is taken from the lifted run's own events, so drops of other runs do not enter it.
    const int count = lifted.front().count;
    events.insert(events.end(), lifted.begin(), lifted.end());
    return {Verdict{.count = count}, std::move(events)};
}

Outcome drop(GameState& state, int slot) {
    if (!state.board.Has(slot)) return refused(K::NoSuchSlot);
    Events events = rules::Drop(state.board, slot);
    // No events from `Drop` means that nothing was up, which is how this handler tells a refusal
    // from a success.
    if (events.empty()) return refused(K::NothingLifted);
    return {Verdict{.count = events.front().count}, std::move(events)};
}

Outcome move(GameState& state, int from, int to) {
    Board& board = state.board;
    if (!board.Has(from) || !board.Has(to)) return refused(K::NoSuchSlot);
    if (!board.At(from).unlocked || !board.At(to).unlocked) return refused(K::SlotLocked);
    if (board.At(from).kinds.empty()) return refused(K::SlotEmpty);
    // The verdict has to be taken before `ApplyMove`, which may change the board it describes.
    // `ApplyMove` runs for refused moves too, and its events travel with the refusal.
    const MoveVerdict verdict = CheckMove(board, from, to);
    Events events = ApplyMove(board, from, to);
    switch (verdict.kind) {
        case MoveVerdict::Kind::Accepted:
            return {Verdict{.count = verdict.count}, std::move(events)};
        case MoveVerdict::Kind::SameSlot:
            return refused(K::SameSlot, std::move(events));
        case MoveVerdict::Kind::TargetFull:
            return refused(K::TargetFull, std::move(events));
        case MoveVerdict::Kind::Mismatch:
            return refused(K::Mismatch, std::move(events));
        case MoveVerdict::Kind::Invalid:
            break;
    }
    // Reached for an Invalid verdict, although the checks above have already answered bad, locked
    // and empty slots.
    return refused(K::SlotEmpty, std::move(events));
}

Outcome feed(GameState& state, int slot) {
    if (const K why = runRefusal(state.board, slot); why != K::Accepted) return refused(why);
    // With no box to feed, the run is still put down, and the drop events go out with the refusal.
    if (!state.boxes.box.present) return refused(K::NoBox, rules::Drop(state.board, slot));
    // Counted before `Feed` changes the board and the box. A count of 0 still calls `Feed`, so
    // whatever events it yields accompany NoLockFits.
    const int count = FeedCount(state.board, slot, state.boxes.box);
    Events events = rules::Feed(state.board, state.boxes, state.wallet, slot);
    if (count == 0) return refused(K::NoLockFits, std::move(events));
    return {Verdict{.count = count}, std::move(events)};
}

Outcome merge(GameState& state, const std::vector<int>& listed) {
    // One complete slot in the list is enough to go on; an empty result, from a board with nothing
    // complete, also ends in NothingComplete.
    const std::vector<int> slots = listed.empty() ? state.board.CompleteSlots() : listed;
    if (std::none_of(slots.begin(), slots.end(), [&](int s) { return state.board.IsComplete(s); }))
        return refused(K::NothingComplete);
    Events events =
        rules::Merge(state.board, state.progression, state.wallet, slots, state.terms.payouts);
    // Counts only Merged events, as the list may hold other kinds: two Merged among five events
    // give a count of 2.
    const int merged =
        static_cast<int>(std::count_if(events.begin(), events.end(), [](const Event& e) {
            return e.type == Event::Type::Merged;
        }));
    return {Verdict{.count = merged}, std::move(events)};
}

Outcome deal(GameState& state, const Action& action) {
    // Read before dealing, so the whole deal works from the same highest lock number.
    const int highest = state.HighestLockNumber();
    Events events = rules::Deal(state.board, state.wallet, state.progression, action.slots, highest,
                                state.terms.getKeyPrice, action.random);
    if (!events.empty()) {
        const int dealt =
            static_cast<int>(std::count_if(events.begin(), events.end(), [](const Event& e) {
                return e.type == Event::Type::Dealt;
            }));
        return {Verdict{.count = dealt}, std::move(events)};
    }
    // Nothing was dealt, so find out why. If a listed slot exists, is unlocked and has a free
    // place, there was room but nothing to deal; otherwise, as with an empty list, no slot was
    // open.
    const bool open = std::any_of(action.slots.begin(), action.slots.end(), [&](int s) {
        return state.board.Has(s) && state.board.At(s).unlocked && state.board.FreePlaces(s) > 0;
    });
    return refused(open ? K::NothingToDeal : K::NoOpenSlot);
}

Outcome shuffle(GameState& state) {
    Events events = rules::Shuffle(state.board);
    // Here every event counts, whatever its type, and a shuffle without events is not refused but
    // reports 0.
    return {Verdict{.count = static_cast<int>(events.size())}, std::move(events)};
}

Outcome buySlot(GameState& state, int slot) {
    if (!state.board.Has(slot)) return refused(K::NoSuchSlot);
    const int price = state.SlotPrice(slot);
    // The same `price` goes into the check and the purchase, so the amount tested against the
    // wallet is the amount passed on to be paid.
    const PurchaseVerdict verdict = CheckSlotPurchase(state.board, state.wallet, slot, price);
    switch (verdict.kind) {
        case PurchaseVerdict::Kind::Accepted:
            return {Verdict{}, rules::BuySlot(state.board, state.wallet, slot, price)};
        case PurchaseVerdict::Kind::ShortOfMoney:
            // Carries the shortfall in `missing`, so the caller can show how much more money is
            // needed.
            return {Verdict{.kind = K::ShortOfMoney, .missing = verdict.missing}, {}};
        case PurchaseVerdict::Kind::NotForSale:
            break;
    }
    return refused(K::NotForSale);
}

}  // namespace

Outcome Apply(GameState& state, const Action& action) {
    switch (action.type) {
        case Action::Type::Lift:
            return lift(state, action.slot);
        case Action::Type::Drop:
            return drop(state, action.slot);
        case Action::Type::Move:
            return move(state, action.slot, action.to);
        case Action::Type::Feed:
            return feed(state, action.slot);
        case Action::Type::Merge:
            return merge(state, action.slots);
        case Action::Type::Deal:
            return deal(state, action);
        case Action::Type::Shuffle:
            return shuffle(state);
        case Action::Type::BuySlot:
            return buySlot(state, action.slot);
    }
    // Reached only by a `type` value outside the enumeration, since each named type returns above.
    return refused(K::NoSuchSlot);
}

}  // namespace rules
