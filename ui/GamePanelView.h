#pragma once

#include <functional>

#include "platform/Ref.h"
#include "ui/ViewBase.h"

namespace platform {
class Button;
}
class Grid;

// The play buttons of the board's HUD. Decides whether the get-key button can be pressed
// and, in its place, whether the shuffle button is shown, whenever the board says its free
// blanks may have changed (BoardCues::OnFreeBlanksChanged). The buttons' clicks are bound by
// the scene: get key -> KeyGenerator::GenerateKeyByButton, merge ->
// Grid::StartMergeForAllCompletedKeySlot, shuffle -> KeyGenerator::StartShuffle.
class GamePanelView : public platform::Cloneable<GamePanelView, Kestrune::UIViewManager::ViewBase> {
  public:
    // Designer-set.
    platform::Ref<platform::Button> getKeyButton;
    platform::Ref<platform::Button> mergeButton;
    platform::Ref<platform::Button> shuffleButton;

    // Re-decides the get-key and shuffle buttons from the free blanks of the unlocked slots.
    // Leaves both alone while the tutorial runs.
    void CheckGetKeyButtonInteractableCondition();

    // Whether the tutorial holds the buttons now: its manager answers while it lives (the panel
    // knows nothing of the tutorial); without one the buttons are the player's.
    inline static std::function<bool()> tutorialHoldsButtons;

    void awake() override;
    void onDestroy() override;
    std::string describe() const override;

  private:
    platform::Ref<Grid> _grid;
};
