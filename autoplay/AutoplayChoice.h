#pragma once

#include <string>

// One action of the autoplay player, in the player's terms.
struct AutoplayChoice {
    enum class Kind { None, Merge, Move, Feed, BuySlot, GetKey, Shuffle };

    Kind kind = Kind::None;
    int from = -1;  // Move / Feed: the slot whose top run is picked up; BuySlot: the slot bought
    int to = -1;    // Move: the slot the run goes to
    int count = 0;  // Move / Feed: keys expected to leave `from`; Merge: slots expected to merge

    friend bool operator==(const AutoplayChoice& a, const AutoplayChoice& b) {
        return a.kind == b.kind && a.from == b.from && a.to == b.to;
    }

    std::string Describe() const {
        switch (kind) {
            case Kind::None:
                return "nothing";
            case Kind::Merge:
                return "merge " + std::to_string(count) + " slot(s)";
            case Kind::Move:
                return "move " + std::to_string(count) + " key(s) from slot " +
                       std::to_string(from) + " to slot " + std::to_string(to);
            case Kind::Feed:
                return "feed " + std::to_string(count) + " key(s) of slot " + std::to_string(from) +
                       " to the box";
            case Kind::BuySlot:
                return "buy slot " + std::to_string(from);
            case Kind::GetKey:
                return "get keys";
            case Kind::Shuffle:
                return "shuffle";
        }
        return "?";
    }
};
