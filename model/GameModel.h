#pragma once

#include <string>

#include "foundation/Singleton.h"
#include "rules/Apply.h"
#include "rules/GameState.h"

// The one owner of the game's state: the board, the key progression, the wallet and the box
// sequence as the rules hold them. Player actions change it through Apply, at the moment they
// are decided; the scene animates what it decided. The save writes the slot records and the
// progression from it and the state dump reads it, so both tell the same at every frame.
class GameModel : public Kestrune::Core::Singleton<GameModel> {
  public:
    const rules::GameState& State() const { return state; }
    // For the owner of a part to put it in place where no action changes it: a load, a new
    // box standing, a balance changed by something other than the board.
    rules::GameState& Edit() { return state; }

    // The action, decided by the rules at once.
    rules::Outcome Apply(const rules::Action& action) { return rules::Apply(state, action); }

    // The grid has put the saved board in (before that, nothing of the board is written).
    void BoardLoaded() { boardLoaded = true; }
    bool HoldsBoard() const { return boardLoaded; }
    // The key generator has put the saved progression in.
    void ProgressionLoaded() { progressionLoaded = true; }
    bool HoldsProgression() const { return progressionLoaded; }

    // Writes what of the save the state holds: every slot record and the progression.
    void SaveState() const;
    void SaveBoard() const;
    void SaveProgression() const;

    std::string describe() const override;

  private:
    rules::GameState state;
    bool boardLoaded = false;
    bool progressionLoaded = false;
};
