/*
 * Hooks a click handler to the button at start; a click has the live game manager set up the start
 * level before the UI state goes to Init, and does nothing without a game manager.
 */
#include "flow/KestruneUIButtonNextLevel.h"

#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/Widgets.h"

void KestruneUIButtonNextLevel::start() {
    if (platform::Button* b = button.get()) b->onClick.addListener([] { OnClick(); });
}

void KestruneUIButtonNextLevel::OnClick() {
    Managers::GameManager* gm = Managers::GameManager::Existing();
    if (!gm) return;
    gm->SetupStartLevel();
    Managers::UIManager::I().SetState(Managers::UIState::Init);
}
