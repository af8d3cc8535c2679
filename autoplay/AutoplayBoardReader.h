#pragma once

#include <functional>
#include <optional>

#include "autoplay/AutoplayBoard.h"

class KeyGenerator;

// Reads the board the autoplay player sees straight off the game's objects: the same view as
// the `game` section of the state (AutoplayBoard::FromGameSection), without building that
// section as JSON on every look, which cost a simulated game most of its time.
class AutoplayBoardReader {
  public:
    // Fills `board` (as a fresh one would be, reusing its storage: the player looks many
    // times a second); false, leaving it untouched, while the game scene has no grid with
    // slots yet.
    bool Read(AutoplayBoard& board, const std::function<std::optional<int>(int)>& keyIndexOfNumber);
};
