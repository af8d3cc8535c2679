#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "autoplay/AutoplayBoard.h"

namespace platform {
class SceneObject;
}

// What the autoplay player sees of the game beside the state sections: the board as the `game`
// section shows it, and the few things a player reads on screen. The game's composition
// installs the view (game/AutoplayBoardReader), so the autoplay knows the rules and the state
// and nothing of the game's objects.
class AutoplayView {
  public:
    virtual ~AutoplayView() = default;

    // Fills `board` (as a fresh one would be, reusing its storage: the player looks many
    // times a second); false, leaving it untouched, while the game scene has no grid with
    // slots yet.
    virtual bool Read(AutoplayBoard& board,
                      const std::function<std::optional<int>(int)>& keyIndexOfNumber) = 0;
    // The slot whose run is lifted now; -1 for none.
    virtual int SelectedSlot() const = 0;
    // The price printed on a slot's lock (the object named KeySlotLock_<i>); nullopt while it
    // shows no whole number or the object is no lock.
    virtual std::optional<int> ShownLockPrice(const platform::SceneObject& lock) const = 0;
    // The box standing beside the board (nullptr for none) and what it pays when it opens.
    virtual platform::SceneObject* StandingBox() const = 0;
    virtual int StandingBoxMoney() const = 0;
    // Whether the shuffle button (the object given) asks for a second tap now.
    virtual bool ShuffleAsking(const platform::SceneObject& button) const = 0;
    // The key numbers in the catalogue's order; empty while the game has no catalogue.
    virtual std::vector<int> KeyNumbers() const = 0;

    // The view the composition installed; nullptr before (the player then sees no board).
    static AutoplayView* Installed() { return installed_.get(); }
    static void Install(std::shared_ptr<AutoplayView> view) { installed_ = std::move(view); }

  private:
    inline static std::shared_ptr<AutoplayView> installed_;
};
