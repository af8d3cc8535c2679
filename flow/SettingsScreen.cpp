/*
 * Turns the sound, haptics and music switches into saved values and passes each change on to the
 * running game. A toggle reads the present value, saves its opposite, then redraws all three
 * switches by asking for their values again, so the screen keeps no on/off state of its own. The
 * two first-start defaults must be set before start(), which puts the sound one into the save.
 * Open() and Close() switch board input off and on.
 */
#include "flow/SettingsScreen.h"

#include "board/InputManager.h"
#include "foundation/Keys.h"
#include "foundation/SaveManager.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "presentation/HapticManager.h"
#include "presentation/SFXManager.h"

namespace {
using Kestrune::SaveManager::Keys;
using Kestrune::SaveManager::SaveManager;
}  // namespace

bool SettingsScreen::SoundsEnabled() const {
    return SaveManager::LoadValue<bool>(Keys::SOUNDS_ENABLED, soundsOnAtFirstStart);
}

bool SettingsScreen::HapticsEnabled() const {
    return SaveManager::LoadValue<bool>(Keys::VIBRATION_ENABLED, hapticsOnAtFirstStart);
}

void SettingsScreen::start() {
    // The sound manager reads "SoundsEnabled" itself; the haptics follow their switch from here.
    KestruneHapticManager::HapticManager::I().isHapticOn = HapticsEnabled();
    // The sound manager reads the key with its own default of on: a first start that should be
    // silent has to say so in the save.
    if (!platform::saveStore().keyExists(Keys::SOUNDS_ENABLED))
        SaveManager::SaveValue<bool>(Keys::SOUNDS_ENABLED, soundsOnAtFirstStart);
    // Set again in Open(), so a debugToolsEnabled changed after start() still counts the next time
    // the screen opens.
    if (developerSection) developerSection->setActive(debugToolsEnabled);
    ShowSwitches();
}

void SettingsScreen::Open() {
    if (developerSection) developerSection->setActive(debugToolsEnabled);
    ShowSwitches();
    if (panel) panel->setActive(true);
    // The board lies under the screen: its taps wait until the screen closes.
    if (InputManager* input = InputManager::Existing()) input->setEnabled(false);
}

// Input is enabled whatever it was before Open(). The heldByLevelPanel flag that UIManager sets on
// a won or lost level is separate and not touched here.
void SettingsScreen::Close() {
    if (panel) panel->setActive(false);
    if (InputManager* input = InputManager::Existing()) input->setEnabled(true);
}

bool SettingsScreen::IsOpen() const {
    return panel && panel->activeInHierarchy();
}

void SettingsScreen::ToggleSound() {
    SaveManager::SaveValue<bool>(Keys::SOUNDS_ENABLED, !SoundsEnabled());
    ShowSwitches();
}

void SettingsScreen::ToggleMusic() {
    // Saved before ApplyMusicSwitch(), which is passed no value; without a sound manager only the
    // save changes.
    SaveManager::SaveValue<bool>(Keys::MUSIC_ENABLED, !SFXManager::MusicEnabled());
    if (SFXManager* sfx = SFXManager::Existing()) sfx->ApplyMusicSwitch();
    ShowSwitches();
}

void SettingsScreen::ToggleHaptics() {
    // Worked out once, before the save: negating HapticsEnabled() again afterwards would give back
    // the old value.
    const bool on = !HapticsEnabled();
    SaveManager::SaveValue<bool>(Keys::VIBRATION_ENABLED, on);
    KestruneHapticManager::HapticManager::I().isHapticOn = on;
    ShowSwitches();
}

void SettingsScreen::ShowSwitch(const Switch& look, const std::string& caption, bool on) {
    static constexpr glm::vec4 kOnColor{0.16f, 0.62f, 0.31f, 1.0f};
    static constexpr glm::vec4 kOffColor{0.36f, 0.38f, 0.45f, 1.0f};
    static constexpr float kKnobTravel = 70.0f;  // canvas units either side of the middle
    if (platform::Label* t = look.text.get()) t->setText(caption + (on ? ": On" : ": Off"));
    if (platform::Image* body = look.body.get()) body->setColor(on ? kOnColor : kOffColor);
    if (platform::SceneObject* knob = look.knob.get())
        if (auto* rect = knob->getComponent<platform::RectTransform>()) {
            // Only x moves: 70 when on, -70 when off, with the layout's own y kept.
            const glm::vec2 at{on ? kKnobTravel : -kKnobTravel, rect->anchoredPosition().y};
            // A knob already in place is not written again, as each toggle redraws all three
            // switches.
            if (rect->anchoredPosition() != at) rect->setAnchoredPosition(at);
        }
}

void SettingsScreen::ShowSwitches() {
    ShowSwitch(sound, "Sound", SoundsEnabled());
    ShowSwitch(haptics, "Haptics", HapticsEnabled());
    ShowSwitch(music, "Music", SFXManager::MusicEnabled());
}

std::string SettingsScreen::describe() const {
    return std::string(IsOpen() ? "open" : "closed") +
           (debugToolsEnabled ? " with debug tools" : "");
}
