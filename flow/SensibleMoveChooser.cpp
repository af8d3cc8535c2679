/*
 * Picks the next action for automatic play from a snapshot of the board, which it leaves
 * unchanged. Choose tries the kinds of action in a fixed order and returns the first one that is
 * available and not refused, or an empty choice. Moves are judged by trying them: CanMove filters
 * the pairs of slots, AfterMove plays one on a copy, and Measure scores the outcome. The refusal
 * test is applied to single candidates, so a refused one gives way to the next best.
 */
#include "flow/SensibleMoveChooser.h"

#include <algorithm>
#include <tuple>

namespace {

using Kind = AutoplayChoice::Kind;

// An empty predicate refuses nothing.
bool isRefused(const SensibleMoveChooser::Refused& refused, const AutoplayChoice& choice) {
    return refused && refused(choice);
}

int slotCount(const AutoplayBoard& board) {
    return static_cast<int>(board.slots.size());
}

}  // namespace

// The bounds are tested before the slots are indexed, and the emptiness of the source before its
// last key is read. The top of a slot is the back of its list.
bool SensibleMoveChooser::CanMove(const AutoplayBoard& board, int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= slotCount(board) || to >= slotCount(board))
        return false;
    const auto& source = board.slots[static_cast<size_t>(from)];
    const auto& target = board.slots[static_cast<size_t>(to)];
    if (!source.unlocked || !target.unlocked || source.keys.empty()) return false;
    if (board.FreeBlanks(to) <= 0) return false;
    return target.keys.empty() || target.keys.back() == source.keys.back();
}

// The target's room can split a run: 3 equal keys on top and 2 free blanks move 2 and leave 1
// behind. Expects a pair that CanMove accepts.
int SensibleMoveChooser::KeysMoved(const AutoplayBoard& board, int from, int to) {
    return std::min(board.TopRunLength(from), board.FreeBlanks(to));
}

// An illegal move returns an unchanged copy. With room in the target, {1, 2, 2} onto {2} gives {1}
// and {2, 2, 2}.
AutoplayBoard SensibleMoveChooser::AfterMove(const AutoplayBoard& board, int from, int to) {
    AutoplayBoard after = board;
    if (!CanMove(board, from, to)) return after;
    const int moved = KeysMoved(board, from, to);
    auto& source = after.slots[static_cast<size_t>(from)].keys;
    auto& target = after.slots[static_cast<size_t>(to)].keys;
    // CanMove has ruled out from == to, so growing the target cannot disturb the source key being
    // copied. The source is shortened only after that key has been read.
    target.insert(target.end(), static_cast<size_t>(moved), source.back());
    source.resize(source.size() - static_cast<size_t>(moved));
    return after;
}

// Locked and empty slots add nothing. Pure slots of 3 keys and {1, 2, 2} beside one another give 9
// pure squares and 3 runs. Squaring favours gathering: pure slots of 4 and 2 score 20, two of 3
// score 18.
SensibleMoveChooser::Order SensibleMoveChooser::Measure(const AutoplayBoard& board) {
    Order order;
    for (int i = 0; i < slotCount(board); ++i) {
        const auto& keys = board.slots[static_cast<size_t>(i)].keys;
        if (!board.slots[static_cast<size_t>(i)].unlocked || keys.empty()) continue;
        if (board.IsPure(i))
            order.pureSquares +=
                static_cast<long long>(keys.size()) * static_cast<long long>(keys.size());
        order.runs += 1;
        for (size_t k = 1; k < keys.size(); ++k)
            if (keys[k] != keys[k - 1]) order.runs += 1;
    }
    return order;
}

// Considers only moves that leave the target both full and pure, and among those keeps the one
// with the best order of the whole board.
AutoplayChoice SensibleMoveChooser::BestCompletingMove(const AutoplayBoard& board,
                                                       const Refused& refused) {
    AutoplayChoice best;
    Order bestOrder;
    for (int from = 0; from < slotCount(board); ++from)
        for (int to = 0; to < slotCount(board); ++to) {
            if (!CanMove(board, from, to)) continue;
            const AutoplayBoard after = AfterMove(board, from, to);
            const auto& target = after.slots[static_cast<size_t>(to)].keys;
            if (static_cast<int>(target.size()) != AutoplayBoard::kBlanksPerSlot ||
                !after.IsPure(to))
                continue;
            AutoplayChoice choice{Kind::Move, from, to, KeysMoved(board, from, to)};
            if (isRefused(refused, choice)) continue;
            const Order order = Measure(after);
            // The first accepted move is taken without a comparison, as bestOrder does not yet
            // describe a measured board. On a tie the earlier move stays.
            if (best.kind == Kind::None || order.BetterThan(bestOrder)) {
                best = choice;
                bestOrder = order;
            }
        }
    return best;
}

AutoplayChoice SensibleMoveChooser::BestFeed(const AutoplayBoard& board, const Refused& refused) {
    if (!board.hasBox || board.boxLockKeys.empty()) return {};
    AutoplayChoice best;
    // More keys into the box first; then rather from a mixed slot than from a single-kind one
    // (that one is on its way to completion); then from the smaller slot.
    std::tuple<int, bool, int> bestScore{0, false, 0};
    for (int i = 0; i < slotCount(board); ++i) {
        const auto& slot = board.slots[static_cast<size_t>(i)];
        if (!slot.unlocked || slot.keys.empty()) continue;
        const int kind = slot.keys.back();
        const int locks =
            static_cast<int>(std::count(board.boxLockKeys.begin(), board.boxLockKeys.end(), kind));
        if (locks == 0) continue;
        // Both the run and the locks limit the feed: 4 equal keys on top with 2 locks of that kind
        // feed 2.
        AutoplayChoice choice{Kind::Feed, i, -1, std::min(board.TopRunLength(i), locks)};
        if (isRefused(refused, choice)) continue;
        // Tuples compare from left to right, and larger wins. True beats false, so a mixed slot
        // goes first, and the size is negated so that a smaller slot scores higher: {2, true, -5}
        // beats {2, false, -3}.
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
                                                    const Refused& refused) {
    const Order now = Measure(board);
    AutoplayChoice best;
    // Starting from the present board means a move must improve on it to be chosen at all;
    // otherwise the result is empty.
    Order bestOrder = now;
    for (int from = 0; from < slotCount(board); ++from)
        for (int to = 0; to < slotCount(board); ++to) {
            if (!CanMove(board, from, to)) continue;
            const Order order = Measure(AfterMove(board, from, to));
            if (!order.BetterThan(bestOrder)) continue;
            AutoplayChoice choice{Kind::Move, from, to, KeysMoved(board, from, to)};
            if (isRefused(refused, choice)) continue;
            best = choice;
            bestOrder = order;
        }
    return best;
}

AutoplayChoice SensibleMoveChooser::Choose(const AutoplayBoard& board, const Refused& refused) {
    if (const int completed = board.CompletedCount(); completed > 0) {
        // The count carries the number of completed slots; a merge names no slot, hence the two -1
        // values.
        AutoplayChoice merge{Kind::Merge, -1, -1, completed};
        if (!isRefused(refused, merge)) return merge;
    }
    if (AutoplayChoice move = BestCompletingMove(board, refused); move.kind != Kind::None)
        return move;
    // A negative index means that no slot is locked. The price is optional, so its presence is
    // tested before it is read.
    if (const int locked = board.FirstLockedSlot();
        locked >= 0 && board.firstLockedPrice &&
        board.dollars >= static_cast<float>(*board.firstLockedPrice)) {
        AutoplayChoice buy{Kind::BuySlot, locked, -1, 0};
        if (!isRefused(refused, buy)) return buy;
    }
    if (AutoplayChoice feed = BestFeed(board, refused); feed.kind != Kind::None) return feed;
    if (AutoplayChoice move = BestSortingMove(board, refused); move.kind != Kind::None) return move;
    // A deal needs a lock to deal for: between two boxes the press would buy nothing.
    if (board.getKeyInteractable && board.hasBox && !board.boxLockNumbers.empty()) {
        AutoplayChoice getKey{Kind::GetKey, -1, -1, 0};
        if (!isRefused(refused, getKey)) return getKey;
    }
    // Reached only when everything above was unavailable or refused.
    if (board.shuffleShown) {
        AutoplayChoice shuffle{Kind::Shuffle, -1, -1, 0};
        if (!isRefused(refused, shuffle)) return shuffle;
    }
    return {};
}
