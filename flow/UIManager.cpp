/*
 * Turns a change of the class-wide UI state into panels shown or hidden and board taps held or let
 * through. awake() subscribes before start() sets the first state; OnStateChanged() then compares
 * the shared State with this object's own currentState and passes one set of options to the view
 * manager. The level label takes a separate path, from start() through the game's configuration.
 */
#include "flow/UIManager.h"

#include "board/InputManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/LostPanelView.h"
#include "flow/WinPanelView.h"
#include "platform/Widgets.h"
#include "ui/GamePanelView.h"
#include "ui/MoneyPanelView.h"
#include "ui/ViewManager.h"

namespace Managers {

using Kestrune::UIViewManager::ViewManager;
using Kestrune::UIViewManager::VisibilityOptions;

std::string UIManager::LevelNumberText(int levelNumber) {
    return "Level " + std::to_string(levelNumber);
}

void UIManager::SetLevelNumberFromLevelData() {
    // Without a level manager (a game scene played on its own) the first level is shown.
    const LevelManager* lm = LevelManager::Existing();
    // levelCounter counts from 0: 4 gives "Level 5", and no level manager gives "Level 1".
    SetLevelNumberText((lm ? lm->levelCounter : 0) + 1);
}

void UIManager::SetLevelNumberText(int levelNumber) {
    if (platform::Label* label = levelNumberText.get())
        label->setText(LevelNumberText(levelNumber));
}

void UIManager::KestruneConfigSetUp(const KestruneConfig* config) {
    // config is null without a game manager; then, and outside scene mode, the label keeps its
    // text.
    if (config && config->sceneModeEnabled) SetLevelNumberFromLevelData();
}

void UIManager::OnStateChanged() {
    // The event is class-wide: only the live manager applies it.
    if (State == currentState) return;
    // The old state is copied before it is overwritten: going from Playing to Won, previousState
    // ends as Playing.
    previousState = currentState;
    currentState = State;
    VisibilityOptions options = VisibilityOptions::New();
    switch (State) {
        case UIState::Init:
        case UIState::Playing:
            options.Show<GamePanelView, MoneyPanelView>().Hide<WinPanelView, LostPanelView>();
            break;
        case UIState::Won:
            options.Show<WinPanelView>().Hide<GamePanelView, LostPanelView, MoneyPanelView>();
            break;
        case UIState::Lost:
            options.Show<LostPanelView>().Hide<GamePanelView, WinPanelView, MoneyPanelView>();
            break;
        default:
            options.Show<GamePanelView>().Hide<LostPanelView, WinPanelView>();
            break;
    }
    // Without a view manager the options are dropped, but the state is still recorded and the
    // input hold below still set.
    if (ViewManager* vm = ViewManager::Existing()) vm->SetVisibilityByOptions(options);
    // A level that is over takes no board taps: the press belongs to its panel.
    if (InputManager* input = InputManager::Existing())
        input->heldByLevelPanel = State == UIState::Won || State == UIState::Lost;
}

void UIManager::awake() {
    OnStateChange += OnStateChangeHandler(this, &UIManager::OnStateChanged);
    subscribed_ = true;
}

void UIManager::start() {
    SetState(UIState::Init);
    const GameManager* gm = GameManager::Existing();
    KestruneConfigSetUp(gm ? gm->GetKestruneConfig() : nullptr);
}

void UIManager::onDestroy() {
    // The event is shared by the class, so a handler left in it would point at a destroyed
    // manager. Removal needs the same object and method as in awake().
    if (subscribed_) OnStateChange -= OnStateChangeHandler(this, &UIManager::OnStateChanged);
    subscribed_ = false;
}

std::string UIManager::describe() const {
    return "state " + std::to_string(static_cast<int>(currentState)) + ", previous " +
           std::to_string(static_cast<int>(previousState));
}

}  // namespace Managers
