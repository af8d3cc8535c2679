#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Label;
class SceneObject;
}  // namespace platform

// The player's settings: sound and haptics on or off, kept across launches ("SoundsEnabled",
// "VibrationsEnabled"; unsaved values start from the remote settings' start values), and a close
// button. The developer's test panel is a section of it, there only when the game's
// configuration switches the debug tools on.
class SettingsScreen : public platform::Cloneable<SettingsScreen> {
  public:
    platform::Ref<platform::SceneObject> panel;             // shown while the screen is open
    platform::Ref<platform::SceneObject> developerSection;  // the test panel
    platform::Ref<platform::Label> soundText;
    platform::Ref<platform::Label> hapticsText;
    bool soundsOnAtFirstStart = true;
    bool hapticsOnAtFirstStart = true;
    bool debugToolsEnabled = false;

    void Open();
    void Close();
    bool IsOpen() const;
    void ToggleSound();
    void ToggleHaptics();
    bool SoundsEnabled() const;
    bool HapticsEnabled() const;

    void start() override;
    std::string describe() const override;

  private:
    void ShowSwitches();
};
