#include "ui/GamePanelView.h"

#include "board/BoardCues.h"
#include "board/Grid.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "rules/Deal.h"

void GamePanelView::awake() {
    _grid = Grid::I().ref<Grid>();
    // Listens for its whole life: a hidden panel is up to date when it shows again.
    BoardCues::OnFreeBlanksChanged.add(
        {this, &GamePanelView::CheckGetKeyButtonInteractableCondition});
}

void GamePanelView::onDestroy() {
    BoardCues::OnFreeBlanksChanged.remove(
        {this, &GamePanelView::CheckGetKeyButtonInteractableCondition});
}

void GamePanelView::CheckGetKeyButtonInteractableCondition() {
    // The tutorial owns the get-key button while it runs.
    if (tutorialHoldsButtons && tutorialHoldsButtons()) return;
    if (!_grid || !getKeyButton) return;
    if (rules::OfferFor(_grid->GetTotalEmptyKeyBlankCount()) == rules::DealOffer::GetKey) {
        if (getKeyButton->interactable()) return;  // the shuffle button keeps its state
        getKeyButton->setInteractable(true);
        if (shuffleButton) shuffleButton->object().setActive(false);
    } else {
        getKeyButton->setInteractable(false);
        if (shuffleButton) shuffleButton->object().setActive(true);
    }
}

std::string GamePanelView::describe() const {
    const bool getKey = getKeyButton && getKeyButton->interactable();
    const bool shuffle = shuffleButton && shuffleButton->object().activeSelf();
    return std::string("get key ") + (getKey ? "on" : "off") + ", shuffle " +
           (shuffle ? "shown" : "hidden");
}
