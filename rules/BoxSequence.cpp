#include "rules/BoxSequence.h"

#include <algorithm>

#include "rules/Moves.h"

namespace rules {

int FeedCount(const Board& board, int slot, const StandingBox& box) {
    if (!box.present || !board.Has(slot) || board.At(slot).kinds.empty()) return 0;
    const int run = board.At(slot).lifted > 0 ? board.At(slot).lifted : board.TopRun(slot);
    const int kind = board.TopKind(slot);
    const int locks =
        static_cast<int>(std::count(box.lockKinds.begin(), box.lockKinds.end(), kind));
    return std::min(run, locks);
}

Events Feed(Board& board, BoxSequence& sequence, Wallet& wallet, int slot) {
    StandingBox& box = sequence.box;
    const int count = FeedCount(board, slot, box);
    if (count == 0) return Drop(board, slot);
    Slot& source = board.At(slot);
    const int run = source.lifted > 0 ? source.lifted : board.TopRun(slot);
    const int kind = source.kinds.back();
    Events events;
    for (int i = 0; i < count; ++i) {
        const auto it = std::find(box.lockKinds.begin(), box.lockKinds.end(), kind);
        const int lock = static_cast<int>(it - box.lockKinds.begin());
        box.lockKinds.erase(it);
        source.kinds.pop_back();
        events.push_back(
            Event{.type = Event::Type::LockFilled, .slot = slot, .kind = kind, .lock = lock});
    }
    source.lifted = 0;
    if (run > count)
        events.push_back(
            Event{.type = Event::Type::Dropped, .slot = slot, .kind = kind, .count = run - count});
    if (box.lockKinds.empty()) {
        wallet.money += static_cast<float>(box.money);
        events.push_back(
            Event{.type = Event::Type::BoxOpened, .amount = static_cast<float>(box.money)});
        events.push_back(Event{.type = Event::Type::Paid, .amount = static_cast<float>(box.money)});
        if (box.predefined && sequence.predefinedBoxIndex < sequence.predefinedBoxCount)
            sequence.predefinedBoxIndex += 1;
        box = StandingBox{};
    }
    return events;
}

}  // namespace rules
