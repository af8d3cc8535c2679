#include "autoplay/SensibleMoveChooser.h"

#include <algorithm>
#include <tuple>

#include "rules/BoxSequence.h"
#include "rules/Moves.h"
#include "rules/SlotPurchase.h"

namespace {

using Kind = AutoplayChoice::Kind;

bool isRefused(const SensibleMoveChooser::Refused& refused, const AutoplayChoice& choice) {
    return refused && refused(choice);
}

int slotCount(const AutoplayBoard& board) {
    return static_cast<int>(board.slots.size());
}

// The board as the game's rules see it; a plan lifts nothing yet.
rules::Board rulesBoard(const AutoplayBoard& board) {
    rules::Board out;
    out.capacity = AutoplayBoard::kBlanksPerSlot;
    out.slots.reserve(board.slots.size());
    for (const AutoplayBoard::Slot& s : board.slots) out.slots.push_back({s.unlocked, s.keys, 0});
    return out;
}

AutoplayBoard afterMove(const AutoplayBoard& board, rules::Board ruled, int from, int to) {
    AutoplayBoard after = board;
    rules::ApplyMove(ruled, from, to);
    after.slots[static_cast<size_t>(from)].keys = ruled.At(from).kinds;
    after.slots[static_cast<size_t>(to)].keys = ruled.At(to).kinds;
    return after;
}

// The keys a legal move leaves in its two slots, played by the rules on those two slots alone
// (a move touches no other), so no copy of the whole board is made per candidate move. The pair
// is kept by the caller and reused from candidate to candidate.
struct MovedSlots {
    rules::Board pair;
    const std::vector<int>& from() const { return pair.slots[0].kinds; }
    const std::vector<int>& to() const { return pair.slots[1].kinds; }

    void Play(const rules::Board& ruled, int fromSlot, int toSlot) {
        pair.capacity = ruled.capacity;
        pair.slots.resize(2);
        pair.slots[0] = ruled.At(fromSlot);
        pair.slots[1] = ruled.At(toSlot);
        rules::ApplyMove(pair, 0, 1);
    }
};

// What one slot adds to SensibleMoveChooser::Measure.
SensibleMoveChooser::Order slotOrder(bool unlocked, const std::vector<int>& keys) {
    SensibleMoveChooser::Order order;
    if (!unlocked || keys.empty()) return order;
    if (AutoplayBoard::IsPureKeys(keys))
        order.pureSquares =
            static_cast<long long>(keys.size()) * static_cast<long long>(keys.size());
    order.runs = 1;
    for (size_t k = 1; k < keys.size(); ++k)
        if (keys[k] != keys[k - 1]) order.runs += 1;
    return order;
}

// The board's measure after a move, from its measure before: only the two slots change.
SensibleMoveChooser::Order orderAfter(const SensibleMoveChooser::Order& before,
                                      const AutoplayBoard& board, int from, int to,
                                      const MovedSlots& moved) {
    const auto& a = board.slots[static_cast<size_t>(from)];
    const auto& b = board.slots[static_cast<size_t>(to)];
    const SensibleMoveChooser::Order oldA = slotOrder(a.unlocked, a.keys);
    const SensibleMoveChooser::Order oldB = slotOrder(b.unlocked, b.keys);
    const SensibleMoveChooser::Order newA = slotOrder(a.unlocked, moved.from());
    const SensibleMoveChooser::Order newB = slotOrder(b.unlocked, moved.to());
    SensibleMoveChooser::Order after;
    after.pureSquares = before.pureSquares - oldA.pureSquares - oldB.pureSquares +
                        newA.pureSquares + newB.pureSquares;
    after.runs = before.runs - oldA.runs - oldB.runs + newA.runs + newB.runs;
    return after;
}

// The keys the rules let go over from `from` to `to`; 0 when that is no move (rules::CanMove).
int keysMoved(const rules::Board& ruled, int from, int to) {
    const rules::MoveVerdict v = rules::CheckMove(ruled, from, to);
    return v.kind == rules::MoveVerdict::Kind::Accepted ? std::max(v.count, 0) : 0;
}

}  // namespace

bool SensibleMoveChooser::CanMove(const AutoplayBoard& board, int from, int to) {
    return rules::CanMove(rulesBoard(board), from, to);
}

int SensibleMoveChooser::KeysMoved(const AutoplayBoard& board, int from, int to) {
    return keysMoved(rulesBoard(board), from, to);
}

AutoplayBoard SensibleMoveChooser::AfterMove(const AutoplayBoard& board, int from, int to) {
    const rules::Board ruled = rulesBoard(board);
    if (!rules::CanMove(ruled, from, to)) return board;
    return afterMove(board, ruled, from, to);
}

SensibleMoveChooser::Order SensibleMoveChooser::Measure(const AutoplayBoard& board) {
    Order order;
    for (const AutoplayBoard::Slot& slot : board.slots) {
        const Order share = slotOrder(slot.unlocked, slot.keys);
        order.pureSquares += share.pureSquares;
        order.runs += share.runs;
    }
    return order;
}

AutoplayChoice SensibleMoveChooser::BestCompletingMove(const AutoplayBoard& board,
                                                       const rules::Board& ruled,
                                                       const Refused& refused) {
    AutoplayChoice best;
    Order bestOrder;
    const Order now = Measure(board);
    MovedSlots moved;
    for (int from = 0; from < slotCount(board); ++from)
        for (int to = 0; to < slotCount(board); ++to) {
            const int count = keysMoved(ruled, from, to);
            if (count <= 0) continue;
            // The moved keys join the target's: only a move filling it can complete it.
            if (static_cast<int>(ruled.At(to).kinds.size()) + count !=
                AutoplayBoard::kBlanksPerSlot)
                continue;
            moved.Play(ruled, from, to);
            if (static_cast<int>(moved.to().size()) != AutoplayBoard::kBlanksPerSlot ||
                !AutoplayBoard::IsPureKeys(moved.to()))
                continue;
            AutoplayChoice choice{Kind::Move, from, to, count};
            if (isRefused(refused, choice)) continue;
            const Order order = orderAfter(now, board, from, to, moved);
            if (best.kind == Kind::None || order.BetterThan(bestOrder)) {
                best = choice;
                bestOrder = order;
            }
        }
    return best;
}

AutoplayChoice SensibleMoveChooser::BestFeed(const AutoplayBoard& board, const rules::Board& ruled,
                                             const Refused& refused) {
    if (!board.hasBox || board.boxLockKeys.empty()) return {};
    AutoplayChoice best;
    rules::StandingBox box;
    box.present = true;
    box.lockKinds = board.boxLockKeys;
    // More keys into the box first; then rather from a mixed slot than from a single-kind one
    // (that one is on its way to completion); then from the smaller slot.
    std::tuple<int, bool, int> bestScore{0, false, 0};
    for (int i = 0; i < slotCount(board); ++i) {
        const auto& slot = board.slots[static_cast<size_t>(i)];
        if (!slot.unlocked || slot.keys.empty()) continue;
        const int fed = rules::FeedCount(ruled, i, box);
        if (fed == 0) continue;
        AutoplayChoice choice{Kind::Feed, i, -1, fed};
        if (isRefused(refused, choice)) continue;
        const std::tuple<int, bool, int> score{choice.count, !board.IsPure(i),
                                               -static_cast<int>(slot.keys.size())};
        if (best.kind == Kind::None || score > bestScore) {
            best = choice;
            bestScore = score;
        }
    }
    return best;
}

AutoplayChoice SensibleMoveChooser::BestSortingMove(const AutoplayBoard& board,
                                                    const rules::Board& ruled,
                                                    const Refused& refused) {
    const Order now = Measure(board);
    AutoplayChoice best;
    Order bestOrder = now;
    MovedSlots moved;
    for (int from = 0; from < slotCount(board); ++from)
        for (int to = 0; to < slotCount(board); ++to) {
            const int count = keysMoved(ruled, from, to);
            if (count <= 0) continue;
            moved.Play(ruled, from, to);
            const Order order = orderAfter(now, board, from, to, moved);
            if (!order.BetterThan(bestOrder)) continue;
            AutoplayChoice choice{Kind::Move, from, to, count};
            if (isRefused(refused, choice)) continue;
            best = choice;
            bestOrder = order;
        }
    return best;
}

AutoplayChoice SensibleMoveChooser::Choose(const AutoplayBoard& board, const Refused& refused) {
    if (const int completed = board.CompletedCount(); completed > 0) {
        AutoplayChoice merge{Kind::Merge, -1, -1, completed};
        if (!isRefused(refused, merge)) return merge;
    }
    // The board as the rules see it, once for every candidate below.
    const rules::Board ruled = rulesBoard(board);
    if (AutoplayChoice move = BestCompletingMove(board, ruled, refused); move.kind != Kind::None)
        return move;
    // The price is the one the lock shows; the purchase rule says whether it is for sale.
    if (const int locked = board.FirstLockedSlot();
        locked >= 0 && board.firstLockedPrice &&
        rules::CanBuySlot(ruled, rules::Wallet{board.dollars}, locked, *board.firstLockedPrice)) {
        AutoplayChoice buy{Kind::BuySlot, locked, -1, 0};
        if (!isRefused(refused, buy)) return buy;
    }
    if (AutoplayChoice feed = BestFeed(board, ruled, refused); feed.kind != Kind::None) return feed;
    if (AutoplayChoice move = BestSortingMove(board, ruled, refused); move.kind != Kind::None)
        return move;
    // A deal needs a lock to deal for: between two boxes the press would buy nothing.
    if (board.getKeyInteractable && board.hasBox && !board.boxLockNumbers.empty()) {
        AutoplayChoice getKey{Kind::GetKey, -1, -1, 0};
        if (!isRefused(refused, getKey)) return getKey;
    }
    if (board.shuffleShown) {
        AutoplayChoice shuffle{Kind::Shuffle, -1, -1, 0};
        if (!isRefused(refused, shuffle)) return shuffle;
    }
    return {};
}
