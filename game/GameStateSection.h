#pragma once

#include <nlohmann/json.hpp>

#include "platform/Component.h"

// The `game` section of the state dump: the board, balances, buttons, box and progression
// as the game itself sees them, live while the game scene is loaded. Fields:
//   slots[i]            per slot in board order:
//     unlocked, available, completed   the slot is bought / accepts taps / is in the grid's
//     completed list keys                             key indices, bottom first selected keys
//     lifted now (the picked-up run of the selected slot), else 0
//   balances.Dollar, balances.Gem      the two balances
//   getKeyPrice                        the get-key price label's text ("15" or "FREE")
//   getKeyInteractable                 the get-key button can be pressed
//   shuffleShown                       the shuffle button is shown
//   box                                the current box, null while there is none:
//     predefined, money                from the designed sequence / pays this much when it opens
//     locks                            the numbers of its locks still waiting for a key, in order
//     rewardsLeft                      reward objects still inside it
//   unlockedKeyNumber, minSpawnableKeyIndex   the key progression
//   predefinedBoxIndex, algorithmBoxCount     the box sequence
class GameStateSection : public platform::Cloneable<GameStateSection> {
  public:
    static constexpr const char* kSectionName = "game";

    // The section's value now; reads the managers that exist and never creates one.
    static nlohmann::json Collect();

    void awake() override;
    void onDestroy() override;
};
