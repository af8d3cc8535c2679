#include "flow/LostPanelView.h"

#include "flow/LevelManager.h"
#include "platform/Widgets.h"

std::string LostPanelView::FailedText(int levelNumber) {
    return "LEVEL " + std::to_string(levelNumber) + " FAILED!";
}

void LostPanelView::onEnable() {
    // The counter does not move on a failure, so this is the level just failed.
    const Managers::LevelManager* lm = Managers::LevelManager::Existing();
    if (platform::Label* label = levelText.get())
        label->setText(FailedText((lm ? lm->levelCounter : 0) + 1));
}
