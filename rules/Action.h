#pragma once

#include <vector>

#include "rules/RandomRange.h"

namespace rules {

// One thing the player does to the game, as GameState's one door (Apply) takes it.
struct Action {
    enum class Type { Lift, Drop, Move, Feed, Merge, Deal, Shuffle, BuySlot };

    Type type = Type::Lift;
    int slot = -1;  // Lift, Drop, Feed and BuySlot: the slot; Move: where the run comes from
    int to = -1;    // Move: where it goes
    // Merge: the complete slots to merge, in this order (empty: every complete slot, in board
    // order). Deal: the slots that may take keys now, in board order (a slot still animating
    // is the scene's to leave out).
    std::vector<int> slots;
    RandomRange random;  // Deal

    static Action Lift(int slot) { return Of(Type::Lift, slot); }
    static Action Drop(int slot) { return Of(Type::Drop, slot); }
    static Action Move(int from, int to) { return Of(Type::Move, from, to); }
    static Action Feed(int slot) { return Of(Type::Feed, slot); }
    static Action Merge(std::vector<int> slots = {}) {
        Action a = Of(Type::Merge);
        a.slots = std::move(slots);
        return a;
    }
    static Action Deal(std::vector<int> open, RandomRange random) {
        Action a = Of(Type::Deal);
        a.slots = std::move(open);
        a.random = std::move(random);
        return a;
    }
    static Action Shuffle() { return Of(Type::Shuffle); }
    static Action BuySlot(int slot) { return Of(Type::BuySlot, slot); }

  private:
    static Action Of(Type type, int slot = -1, int to = -1) {
        Action a;
        a.type = type;
        a.slot = slot;
        a.to = to;
        return a;
    }
};

}  // namespace rules
