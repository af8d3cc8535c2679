/*
 * CheckMove judges a move without changing the board, CanMove reduces the verdict to yes or no,
 * and ApplyMove carries it out. Lift only records how many top keys are picked up; they stay in
 * the slot's kinds until a move takes them, so Drop just resets the count. A move works without a
 * lift before it, because runOf falls back to the top run.
 */
#include "rules/Moves.h"

#include <algorithm>

namespace rules {

namespace {

int runOf(const Board& board, int slot) {
    const int lifted = board.At(slot).lifted;
    return lifted > 0 ? lifted : board.TopRun(slot);
}

}  // namespace

MoveVerdict CheckMove(const Board& board, int from, int to) {
    using K = MoveVerdict::Kind;
    if (!board.Has(from) || !board.Has(to)) return {K::Invalid, 0};
    if (!board.At(from).unlocked || !board.At(to).unlocked || board.At(from).kinds.empty())
        return {K::Invalid, 0};
    // Tested before the free places, so a full slot moved onto itself gives SameSlot and not
    // TargetFull.
    if (from == to) return {K::SameSlot, 0};
    if (board.FreePlaces(to) <= 0) return {K::TargetFull, 0};
    // An empty target takes a run of any kind.
    if (!board.At(to).kinds.empty() && board.TopKind(to) != board.TopKind(from))
        return {K::Mismatch, 0};
    // A run of 4 onto a slot with 2 free places is accepted with a count of 2.
    return {K::Accepted, std::min(runOf(board, from), board.FreePlaces(to))};
}

bool CanMove(const Board& board, int from, int to) {
    const MoveVerdict v = CheckMove(board, from, to);
    return v.kind == MoveVerdict::Kind::Accepted && v.count > 0;
}

Events Lift(Board& board, int slot) {
    if (!board.Has(slot) || !board.At(slot).unlocked || board.At(slot).kinds.empty()) return {};
    Slot& s = board.At(slot);
    // The whole top run is lifted, replacing an earlier count, so lifting twice leaves the same
    // state.
    s.lifted = board.TopRun(slot);
    return {Event{
        .type = Event::Type::Lifted, .slot = slot, .kind = s.kinds.back(), .count = s.lifted}};
}

Events Drop(Board& board, int slot) {
    if (!board.Has(slot) || board.At(slot).lifted == 0) return {};
    Slot& s = board.At(slot);
    const int count = s.lifted;
    s.lifted = 0;
    return {Event{
        .type = Event::Type::Dropped, .slot = slot, .kind = board.TopKind(slot), .count = count}};
}

Events ApplyMove(Board& board, int from, int to) {
    const MoveVerdict verdict = CheckMove(board, from, to);
    // An invalid move leaves a lifted run up, while the other refusals put it back down through
    // Drop.
    if (verdict.kind == MoveVerdict::Kind::Invalid) return {};
    if (verdict.kind != MoveVerdict::Kind::Accepted) return Drop(board, from);
    // Run and kind are taken before the resize, which shortens the source and may empty it.
    const int run = runOf(board, from);
    const int kind = board.TopKind(from);
    Slot& source = board.At(from);
    Slot& target = board.At(to);
    const int place = static_cast<int>(target.kinds.size());
    source.kinds.resize(source.kinds.size() - static_cast<size_t>(verdict.count));
    target.kinds.insert(target.kinds.end(), static_cast<size_t>(verdict.count), kind);
    source.lifted = 0;
    // The target's top run may have grown, so a count from an earlier lift there would no longer
    // match it.
    target.lifted = 0;
    Events events{Event{.type = Event::Type::Moved,
                        .slot = from,
                        .to = to,
                        .kind = kind,
                        .count = verdict.count,
                        .place = place}};
    if (run > verdict.count)
        events.push_back(Event{.type = Event::Type::Dropped,
                               .slot = from,
                               .kind = kind,
                               .count = run - verdict.count});
    return events;
}

}  // namespace rules
