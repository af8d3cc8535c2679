#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "autoplay/AutoplayBoard.h"
#include "autoplay/AutoplayView.h"

// Reads the board the autoplay player sees straight off the game's objects: the same view as
// the `game` section of the state (AutoplayBoard::FromGameSection), without building that
// section as JSON on every look, which cost a simulated game most of its time. The game's
// composition installs it as the autoplay's view.
class AutoplayBoardReader final : public AutoplayView {
  public:
    bool Read(AutoplayBoard& board,
              const std::function<std::optional<int>(int)>& keyIndexOfNumber) override;
    int SelectedSlot() const override;
    std::optional<int> ShownLockPrice(const platform::SceneObject& lock) const override;
    platform::SceneObject* StandingBox() const override;
    int StandingBoxMoney() const override;
    bool ShuffleAsking(const platform::SceneObject& button) const override;
    std::vector<int> KeyNumbers() const override;
};
