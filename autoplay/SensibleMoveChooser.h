#pragma once

#include <functional>

#include "autoplay/AutoplayBoard.h"
#include "autoplay/AutoplayChoice.h"
#include "rules/Board.h"

// The judgement of a sensible player, on a board at rest. In order of preference:
//   1. merge when a slot is completed;
//   2. a move that completes a slot;
//   3. buy the first locked slot when the balance covers its price;
//   4. feed the box when a slot's top run is of a kind one of its locks asks for;
//   5. a move that leaves the board better sorted (see Order);
//   6. get keys when the button takes a press and the box has a lock to deal for;
//   7. shuffle when the game offers it;
//   otherwise nothing.
// Moves follow the game's rule: the top run of one slot goes onto an empty slot or one whose
// top key is of the same kind, as many keys as fit.
class SensibleMoveChooser {
  public:
    // Choices the game turned down on this very board, so they are not tried again.
    using Refused = std::function<bool(const AutoplayChoice&)>;

    static AutoplayChoice Choose(const AutoplayBoard& board, const Refused& refused = {});

    // How sorted a board is. Completing a slot needs ten keys of one kind in one slot, so the
    // measure rewards big single-kind slots first (the sum of their squared sizes) and, among
    // boards equal in that, fewer runs of equal keys. Every chosen move raises it strictly,
    // and moves alone never change which keys are on the board, so moves cannot cycle.
    struct Order {
        long long pureSquares = 0;
        int runs = 0;
        bool BetterThan(const Order& other) const {
            return pureSquares != other.pureSquares ? pureSquares > other.pureSquares
                                                    : runs < other.runs;
        }
    };
    static Order Measure(const AutoplayBoard& board);

    // The game would accept the move (a tap on `from`, then on `to`).
    static bool CanMove(const AutoplayBoard& board, int from, int to);
    // The board after the move as the game plays it: the top min(run, free blanks) keys go.
    static AutoplayBoard AfterMove(const AutoplayBoard& board, int from, int to);
    static int KeysMoved(const AutoplayBoard& board, int from, int to);

  private:
    static AutoplayChoice BestCompletingMove(const AutoplayBoard& board, const rules::Board& ruled,
                                             const Refused& refused);
    static AutoplayChoice BestFeed(const AutoplayBoard& board, const rules::Board& ruled,
                                   const Refused& refused);
    static AutoplayChoice BestSortingMove(const AutoplayBoard& board, const rules::Board& ruled,
                                          const Refused& refused);
};
