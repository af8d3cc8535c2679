/*
 * Thins out the keys in the board's slots and reports each refill as an event. Shuffle picks the
 * shuffle kinds once from the whole board and hands the same list to ShuffleSlot for every slot,
 * while ShuffledContents works out what stays without touching the board. The kinds have to be
 * picked before the first refill, because refilling changes the contents they are picked from.
 */
#include "rules/Shuffle.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace rules {

std::vector<int> KeepHalfOfEachNumber(const std::vector<int>& numbers) {
    std::vector<std::pair<int, int>> counts;  // (value, count) in order of first occurrence
    for (int v : numbers) {
        auto it =
            std::find_if(counts.begin(), counts.end(), [v](const auto& p) { return p.first == v; });
        if (it == counts.end())
            counts.emplace_back(v, 1);
        else
            ++it->second;
    }
    // The sort must be stable, so that equal counts stay in order of first occurrence: 3 5 5 3 7
    // gives 3 and 5 twice each, and 3 stays ahead.
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int> out;
    // Integer division rounds the half down: 4 4 4 4 4 2 2 9 leaves 4 4 2.
    for (size_t i = 0; i < counts.size() && i < 2; ++i)
        if (counts[i].second >= 2)
            out.insert(out.end(), static_cast<size_t>(counts[i].second / 2), counts[i].first);
    return out;
}

std::vector<int> ShuffleKinds(const Board& board) {
    std::vector<int> all;
    for (const Slot& s : board.slots) {
        if (!s.unlocked) continue;
        for (int k : s.kinds)
            if (k != 0 && std::find(all.begin(), all.end(), k) == all.end()) all.push_back(k);
    }
    std::sort(all.begin(), all.end(), std::greater<int>());
    if (all.size() > 2) all.resize(2);
    return all;
}

std::vector<int> ShuffledContents(const std::vector<int>& kinds,
                                  const std::vector<int>& shuffleKinds, int capacity) {
    std::vector<int> out;
    const auto isShuffleKind = [&](int k) {
        return std::find(shuffleKinds.begin(), shuffleKinds.end(), k) != shuffleKinds.end();
    };
    // One key of a shuffle kind is enough to drop all the others: with shuffle kinds 7 and 5, a
    // slot of 3 7 3 5 becomes 7 5.
    if (std::any_of(kinds.begin(), kinds.end(), isShuffleKind)) {
        for (int k : kinds)
            if (isShuffleKind(k)) out.push_back(k);
    } else {
        std::vector<int> nonZero;
        for (int k : kinds)
            if (k > 0) nonZero.push_back(k);
        out = KeepHalfOfEachNumber(nonZero);
        std::sort(out.begin(), out.end(), std::greater<int>());
    }
    // Keys past the capacity are cut from the end. The max stops a negative capacity from becoming
    // a huge size.
    if (static_cast<int>(out.size()) > capacity)
        out.resize(static_cast<size_t>(std::max(capacity, 0)));
    return out;
}

Events ShuffleSlot(Board& board, int slot, const std::vector<int>& shuffleKinds) {
    if (!board.Has(slot)) return {};
    Slot& s = board.At(slot);
    s.kinds = ShuffledContents(s.kinds, shuffleKinds, board.capacity);
    // The lifted count referred to the old contents, so it can't outlive them.
    s.lifted = 0;
    return {Event{.type = Event::Type::Refilled, .slot = slot, .kinds = s.kinds}};
}

Events Shuffle(Board& board) {
    const std::vector<int> shuffleKinds = ShuffleKinds(board);
    Events events;
    for (int i = 0; i < static_cast<int>(board.slots.size()); ++i) {
        Events refilled = ShuffleSlot(board, i, shuffleKinds);
        events.insert(events.end(), refilled.begin(), refilled.end());
    }
    return events;
}

}  // namespace rules
