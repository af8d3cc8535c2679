#pragma once

#include <string>

#include "foundation/ManagerBase.h"
#include "foundation/UIState.h"
#include "platform/Ref.h"

namespace platform {
class Label;
}
struct KestruneConfig;

namespace Managers {

// Owns the UI state: every change shows and hides the panels that belong to the new state.
// Also writes the level label. One lives in the game scene (or in each level scene).
class UIManager : public platform::Cloneable<UIManager, ManagerBase<UIManager, UIState>> {
  public:
    UIState currentState = UIState::Init;
    UIState previousState = UIState::Init;

    // Designer-set.
    platform::Ref<platform::Label> levelNumberText;

    void SetLevelNumberFromLevelData();
    // "Level " and the number.
    static std::string LevelNumberText(int levelNumber);

    void awake() override;
    void start() override;
    void onDestroy() override;
    std::string describe() const override;

  private:
    void SetLevelNumberText(int levelNumber);
    void KestruneConfigSetUp(const KestruneConfig* config);
    void OnStateChanged();
    void OnGameIsStarted() { SetState(UIState::Playing); }
    void TestState(UIState state) { SetState(state); }

    bool subscribed_ = false;
};

}  // namespace Managers
