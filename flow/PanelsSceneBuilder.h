#pragma once

#include "flow/LevelPanelsContent.h"
#include "flow/PanelsContent.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
class Button;
class Label;
class RectTransform;
}  // namespace platform
namespace Kestrune::UIViewManager {
class ViewManager;
}
namespace Managers {
class UIManager;
}
class GamePanelView;
class MoneyPanelView;
class WinPanelView;
class LostPanelView;
class GesturePanelView;

// What the game scene wires after the HUD is built: the buttons' clicks are bound by the
// caller (get key, merge, shuffle), the rest is complete.
struct PanelsSceneParts {
    platform::Ref<platform::SceneObject> canvas;
    platform::Ref<Kestrune::UIViewManager::ViewManager> viewManager;
    platform::Ref<GamePanelView> gamePanel;
    platform::Ref<MoneyPanelView> moneyPanel;
    platform::Ref<platform::Button> getKeyButton;  // object "GetKeyButton", with the price label
    platform::Ref<platform::Button>
        shuffleButton;  // object "ShuffleButton", same place, hidden at first
    platform::Ref<platform::Button> mergeButton;  // object "MergeButton"
    platform::Ref<platform::Label> getKeyPriceText;
    // "ComboBannerPlace": an empty rectangle the combo banner is shown over.
    platform::Ref<platform::RectTransform> comboBannerPlace;
};

// Builds the portrait HUD inside the scene being built: a 1080 x 1920 canvas with the game
// panel (play buttons at the bottom) and the money panel (balances at the top), both
// registered with a new view manager and shown at start.
PanelsSceneParts buildPanels(const PanelsContent& content);

// The level label and the won, lost and gesture panels, added to the HUD that buildPanels made
// and registered with its view manager; the panels start hidden. Objects: "LevelText",
// "WinPanel" (with "NextLevelButton"), "LostPanel" (with "LostLevelText", "ReloadLevelButton"
// and "NextLevelButton"), "GesturePanel", and the UI manager "UIManager".
struct LevelPanelsSceneParts {
    platform::Ref<Managers::UIManager> uiManager;
    platform::Ref<platform::Label> levelText;
    platform::Ref<WinPanelView> winPanel;
    platform::Ref<LostPanelView> lostPanel;
    platform::Ref<GesturePanelView> gesturePanel;
};
LevelPanelsSceneParts buildLevelPanels(const PanelsSceneParts& hud,
                                       const LevelPanelsContent& content);
