#pragma once

#include "rules/Board.h"
#include "rules/Event.h"

namespace rules {

// What a tap on slot `to` means while slot `from` has its run lifted.
struct MoveVerdict {
    enum class Kind {
        Accepted,    // `count` keys go over, the rest of the run drops back
        SameSlot,    // the lifted slot itself: the run drops back
        TargetFull,  // no place left there: refused, the run drops back
        Mismatch,    // the top key there is of another kind: refused, the run drops back
        Invalid,     // no such slot, nothing lifted or a locked slot: nothing happens
    };
    Kind kind = Kind::Invalid;
    int count = 0;
};

// The move rule: the top run of `from` goes onto an empty slot or one whose top key is of the
// same kind, as many keys as there are free places. The run is the lifted run when one is
// lifted, the whole top run otherwise (a plan of the autoplay, say).
MoveVerdict CheckMove(const Board& board, int from, int to);
// True for an accepted move with at least one key going over.
bool CanMove(const Board& board, int from, int to);

// Picks up the top run of `slot`; nothing for an empty or locked slot.
Events Lift(Board& board, int slot);
// Puts a lifted run back.
Events Drop(Board& board, int slot);
// Applies whatever CheckMove says: the keys that fit go over, the rest drops back.
Events ApplyMove(Board& board, int from, int to);

}  // namespace rules
