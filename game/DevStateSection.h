#pragma once

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Ref.h"

class SettingsScreen;
class GameTestPanel;
class FPSDisplay;

// The `dev` section of the state dump:
//   settingsOpen          the settings screen is open
//   debugTools            the configuration switches the developer section on
//   panelShown            the test panel is on screen
//   overlay.on, overlay.text   the frame-rate overlay
//   counterButtonText     the frame-rate button's label ("On" / "Off")
//   followOffset, lookAtOffset, defaultFollowOffset, defaultLookAtOffset   the game camera's
//   offsets sliderLabels          the value label of every slider of the panel, by slider name
class DevStateSection : public platform::Cloneable<DevStateSection> {
  public:
    static constexpr const char* kSectionName = "dev";

    platform::Ref<SettingsScreen> screen;
    platform::Ref<GameTestPanel> panel;
    platform::Ref<FPSDisplay> overlay;

    nlohmann::json Collect() const;
    void awake() override;
    void onDestroy() override;
};
