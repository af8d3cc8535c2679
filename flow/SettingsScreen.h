#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Image;
class Label;
class SceneObject;
}  // namespace platform

// The player's settings: sound, haptics and music on or off, kept across launches
// ("SoundsEnabled", "VibrationsEnabled", "MusicEnabled"; unsaved sound and haptics start from the
// remote settings' start values, the music from on), and a close button. The developer's test
// panel is a section of it, there only in a developer's run (or when the game's configuration
// switches the debug tools on).
class SettingsScreen : public platform::Cloneable<SettingsScreen> {
  public:
    // One on/off switch: its caption, its body (green when on, grey when off) and its knob
    // (right when on, left when off), so the state reads by colour and shape as well as text.
    struct Switch {
        platform::Ref<platform::Label> text;
        platform::Ref<platform::Image> body;
        platform::Ref<platform::SceneObject> knob;
    };
    static void ShowSwitch(const Switch& look, const std::string& caption, bool on);

    platform::Ref<platform::SceneObject> panel;             // shown while the screen is open
    platform::Ref<platform::SceneObject> developerSection;  // the test panel
    Switch sound;
    Switch haptics;
    Switch music;
    bool soundsOnAtFirstStart = true;
    bool hapticsOnAtFirstStart = true;
    bool debugToolsEnabled = false;

    void Open();
    void Close();
    bool IsOpen() const;
    void ToggleSound();
    void ToggleMusic();
    void ToggleHaptics();
    bool SoundsEnabled() const;
    bool HapticsEnabled() const;

    void start() override;
    std::string describe() const override;

  private:
    void ShowSwitches();
};
