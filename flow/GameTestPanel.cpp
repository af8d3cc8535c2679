/*
 * Carries out a developer's test controls: each operation reads its control, then acts on the
 * game, the level counters, the balance, the clock or the virtual camera. Typed text is trimmed
 * and parsed as a whole, and text that does not parse is logged and changes nothing. The camera's
 * offsets are captured into defTranspose and defComposer when the panel is enabled, and the resets
 * write them back to the camera and its sliders, so a capture has to come before a reset. Sliders
 * moved by code do not notify their listeners, so their labels are refreshed through ShowValue.
 */
#include "flow/GameTestPanel.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "economy/CurrencyManager.h"
#include "flow/FPSDisplay.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/UIManager.h"
#include "foundation/Keys.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "presentation/CamTransitionHandler.h"
#include "presentation/VirtualCamShakeHandler.h"

namespace {

using platform::Slider;

// Strips spaces and tabs at both ends only: for " 12 " a is 1 and b is 2, so two characters from
// position 1 are kept. Text of blanks alone becomes empty, which both parsers below refuse.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// A slider that is not set counts as 0 on its axis, so the camera offset built from these values
// gets 0 there rather than keeping its old value.
glm::vec3 valuesOf(Slider* x, Slider* y, Slider* z) {
    return {x ? x->value() : 0.0f, y ? y->value() : 0.0f, z ? z->value() : 0.0f};
}

}  // namespace

// Rounds to whole tenths first and then picks the format, so the choice agrees with the digits
// shown: 2.46 gives 25 tenths and "2.5", while 2.96 gives 30 tenths and "3", not "3.0".
std::string GameTestPanel::FormatSliderValue(float value) {
    // "0.#": one decimal at most, none when it would be 0; a value that rounds to 0 shows "0".
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    // Also catches a small negative value: -0.04 rounds to minus zero, which equals 0.0 here and
    // so shows "0" instead of "-0".
    if (tenths == 0.0) return "0";
    // The value is already a whole number of tenths, so the remainder is exact and comparing it
    // with 0 is reliable.
    if (std::fmod(tenths, 10.0) == 0.0) return fmt::format("{:.0f}", tenths / 10.0);
    return fmt::format("{:.1f}", tenths / 10.0);
}

// Accepts null, so callers can pass every slider reference without checking it; a first child
// without a label is passed over as well.
void GameTestPanel::ShowValue(Slider* slider) {
    // Each slider's first child carries the label of its value.
    if (!slider || slider->object().childCount() == 0) return;
    if (auto* label = slider->object().child(0).getComponent<platform::Label>())
        label->setText(FormatSliderValue(slider->value()));
}

void GameTestPanel::onEnable() {
    SetSettingsPanelValues();
}

// The resets write defTranspose and defComposer to the camera, so onEnable must have captured them
// by now; before a capture they are zero and would overwrite the scene's offsets. The resets also
// bring the sliders and their labels into line with the camera.
void GameTestPanel::start() {
    ResetTrackOffSetToDefaults();
    ResetLookAimOffSetToDefaults();
    SetSettingsPanelValues();
    ShowValue(controls.gameSpeedSlider.get());
    if (controls.counterButtonText && controls.fpsDisplay)
        controls.counterButtonText->setText(controls.fpsDisplay->enabled() ? "On" : "Off");
}

void GameTestPanel::SetSettingsPanelValues() {
    // While this is set, LoadCustomLevel, UpdateMoneyValue and SetUpgradeLevel return at once, so
    // a listener that fires during the refresh cannot load a level or change the balance.
    isOverridingSaves = true;
    // The defaults are the offsets the camera has at this moment. Without a camera the earlier
    // defaults stay as they are.
    if (platform::VirtualCamera* cam = controls.gameVirtualCam.get()) {
        defTranspose = cam->followOffset();
        defComposer = cam->lookAtOffset();
    } else {
        platform::logWarning("Virtual camera is null");
    }
    isOverridingSaves = false;
}

void GameTestPanel::LevelCompleted() {
    Managers::GameManager::I().LevelCompleted();
}

void GameTestPanel::LevelFailed() {
    Managers::GameManager::I().LevelFailed();
}

void GameTestPanel::LoadCustomLevel() {
    if (isOverridingSaves) return;
    // ParseInt logs text it cannot read, so an empty result needs no further message here.
    const std::optional<int> number = ParseInt(controls.customLevelInputField.get(), "Load level");
    if (!number) return;
    // Either manager may be absent, and both are checked before any counter is touched.
    Managers::GameManager* gm = Managers::GameManager::Existing();
    Managers::LevelManager* lm = gm ? gm->ActiveLevelManager() : nullptr;
    if (!lm) {
        platform::logError("Load level: no level manager runs yet");
        return;
    }
    // The count leaves out levels switched off remotely, so the typed number is a position among
    // the levels in play. With level 2 of 5 switched off the count is 4, and typing 2 selects
    // position 1 of the indexes 0, 2, 3, 4, which is the original level 3.
    const int count = lm->MaxLevelCount();
    if (*number < 1 || *number > count) {
        platform::logError(
            fmt::format("Load level: {} is not a level; the levels are 1 to {}", *number, count));
        return;
    }
    // The counters say "level n is being played for the first time", saved; the restart mark
    // keeps the load from moving on when n is the level in play already.
    lm->SetCounters(*number - 1, *number - 1);
    // These marks must be set before SetupStartLevel, the call that starts the level.
    // CalculatedCurrentLevel clears startByLevelNumber, and LevelManager::LoadLevel clears
    // isRestarted once it has been used.
    lm->startByLevelNumber = true;
    lm->startLevelNumber = *number;
    lm->isRestarted = true;
    gm->SetupStartLevel();  // loads it, reports its start and shows its number
    // Cleared here as well, so the mark ends with this call even when no level calculation took
    // place.
    lm->startByLevelNumber = false;
    Managers::UIManager::I().SetState(Managers::UIState::Init);
}

void GameTestPanel::AskClearSave() {
    if (platform::SceneObject* confirm = controls.clearSaveConfirm.get()) confirm->setActive(true);
}

void GameTestPanel::CancelClearSave() {
    if (platform::SceneObject* confirm = controls.clearSaveConfirm.get()) confirm->setActive(false);
}

void GameTestPanel::ClearSaveData() {
    CancelClearSave();
    // The session's board, counters and balances must not outlive the erase: the whole game
    // starts again from its first scene on an empty save, and saves that fresh game from then on.
    // The player's sound, music and haptics switches are settings, not progress: they stay.
    platform::Application::KeptSwitches kept;
    // The switches are read before startAfresh, while the old save still holds them. A switch that
    // was never saved is left out of the list, so no value is invented for it.
    platform::SaveStore& store = platform::saveStore();
    using Kestrune::SaveManager::Keys;
    for (const std::string& key :
         {Keys::SOUNDS_ENABLED, Keys::MUSIC_ENABLED, Keys::VIBRATION_ENABLED})
        if (store.keyExists(key)) kept.emplace_back(key, store.loadBool(key, true));
    platform::log("Clear save: all progress is erased and a fresh game starts");
    platform::application().startAfresh(std::move(kept));
}

void GameTestPanel::SetFPSCounter() {
    FPSDisplay* display = controls.fpsDisplay.get();
    if (!display) return;
    // The state is read before the toggle, so the label shows the opposite of wasOn, which is the
    // new state. A missing label does not stop the toggle.
    const bool wasOn = display->enabled();
    display->setEnabled(!wasOn);
    if (platform::Label* text = controls.counterButtonText.get())
        text->setText(wasOn ? "Off" : "On");
}

void GameTestPanel::UpdateMoneyValue() {
    if (isOverridingSaves) return;
    const platform::InputField* field = controls.moneyInputField.get();
    if (!field) return;
    const std::string text = trimmed(field->text());
    char* end = nullptr;
    // strtof reports a range error only through errno and does not clear an older one, so errno is
    // set to 0 first.
    errno = 0;
    const float wanted = text.empty() ? 0.0f : std::strtof(text.c_str(), &end);
    // The end check refuses trailing text: "12abc" stops at the "a". ERANGE refuses a number too
    // large for a float, such as "1e50". Empty text is tested first, as end is still null then.
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE) {
        platform::logError("Money: '" + field->text() + "' is not a number");
        return;
    }
    // strtof reads "inf" and "nan" as numbers without a range error, so they are refused here. The
    // sign test alone would let "nan" through, because comparing it with 0 is false.
    if (!std::isfinite(wanted) || wanted < 0.0f) {
        platform::logError("Money: '" + field->text() +
                           "' is refused: the balance is a number of 0 or more");
        return;
    }
    using namespace CurrencySystem;
    CurrencyManager& currencies = CurrencyManager::I();
    const CurrencySO* dollar = currencies.GetCurrencySO(
        CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
    if (!dollar) {
        platform::logError("Money: there is no Dollar currency");
        return;
    }
    // The typed number is the balance wanted, not an amount to add, so the difference is passed:
    // with 120 held and 50 typed, the change is -70.
    currencies.IncreaseAmount(*dollar, wanted - currencies.GetAmount(*dollar));
}

void GameTestPanel::SetGameSpeed() {
    const Slider* slider = controls.gameSpeedSlider.get();
    if (!slider) return;
    platform::time().setTimeScale(slider->value());
    // The physics step grows with the time scale, which keeps their ratio at 1 / 0.02 = 50: at
    // speed 2 the step is 0.04, at speed 0.5 it is 0.01.
    platform::time().setFixedDeltaTime(kPhysicsStepAtNormalSpeed * slider->value());
    ShowValue(controls.gameSpeedSlider.get());
}

void GameTestPanel::ResetGameSpeed() {
    platform::time().setTimeScale(1.0f);
    platform::time().setFixedDeltaTime(kPhysicsStepAtNormalSpeed * 1.0f);
    // The clock is reset even when there is no slider. The slider is moved without notifying, so
    // SetGameSpeed does not run again and the label has to be refreshed here.
    if (Slider* slider = controls.gameSpeedSlider.get()) {
        slider->setValueWithoutNotify(1.0f);
        ShowValue(slider);
    }
}

// Returns a number only if the whole trimmed text is one int. A missing field gives nullopt
// without a message; bad text is logged with "what" in front, so the log tells which control was
// used.
std::optional<int> GameTestPanel::ParseInt(const platform::InputField* field, const char* what) {
    if (!field) return std::nullopt;
    const std::string text = trimmed(field->text());
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12.5" ends at the point and is
    // refused. A number too big for an int comes back as an error code, and a leading "+" is not
    // accepted; "-3" is, so callers check the range themselves.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        platform::logError(std::string(what) + ": '" + field->text() + "' is not a whole number");
        return std::nullopt;
    }
    return value;
}

void GameTestPanel::SetUpgradeLevel(const platform::Ref<platform::InputField>& field,
                                    const platform::Ref<platform::Label>& text) {
    if (isOverridingSaves) return;
    const std::optional<int> level = ParseInt(field.get(), "Upgrade level");
    if (!level) return;
    if (platform::Label* label = text.get()) label->setText(std::to_string(*level));
    platform::logWarning("Please implement your upgrade system in to test panel");
}

void GameTestPanel::SetFireRateLevel() {
    SetUpgradeLevel(controls.fireRateInputField, controls.currentFireRateText);
}
void GameTestPanel::SetDamageLevel() {
    SetUpgradeLevel(controls.damageInputField, controls.currentDamageText);
}
void GameTestPanel::SetRangeLevel() {
    SetUpgradeLevel(controls.rangeInputField, controls.currentRangeText);
}
void GameTestPanel::SetIncomeLevel() {
    SetUpgradeLevel(controls.incomeInputField, controls.currentIncomeText);
}

// Writes both offsets from all six sliders, so one operation serves a change of any of them. The
// sliders must already match the camera, as the resets leave them, or moving one would also change
// the other axes.
void GameTestPanel::SetCamOffSetValues() {
    platform::VirtualCamera* cam = controls.gameVirtualCam.get();
    if (!cam) {
        platform::logWarning("Virtual camera is null");
        return;
    }
    Slider* fx = controls.camFollowOffSetSliderX.get();
    Slider* fy = controls.camFollowOffSetSliderY.get();
    Slider* fz = controls.camFollowOffSetSliderZ.get();
    cam->setFollowOffset(valuesOf(fx, fy, fz));
    for (Slider* s : {fx, fy, fz}) ShowValue(s);
    Slider* lx = controls.camLookAimOffSetSliderX.get();
    Slider* ly = controls.camLookAimOffSetSliderY.get();
    Slider* lz = controls.camLookAimOffSetSliderZ.get();
    cam->setLookAtOffset(valuesOf(lx, ly, lz));
    for (Slider* s : {lx, ly, lz}) ShowValue(s);
}

void GameTestPanel::ResetCamToDefaults() {
    ResetTrackOffSetToDefaults();
    ResetLookAimOffSetToDefaults();
}

// The sliders are set without notifying: their listeners would write the camera back from
// sliders only half moved.
void GameTestPanel::ResetTrackOffSetToDefaults() {
    ResetOffSet(&platform::VirtualCamera::setFollowOffset, defTranspose,
                {controls.camFollowOffSetSliderX.get(), controls.camFollowOffSetSliderY.get(),
                 controls.camFollowOffSetSliderZ.get()});
}

void GameTestPanel::ResetLookAimOffSetToDefaults() {
    ResetOffSet(&platform::VirtualCamera::setLookAtOffset, defComposer,
                {controls.camLookAimOffSetSliderX.get(), controls.camLookAimOffSetSliderY.get(),
                 controls.camLookAimOffSetSliderZ.get()});
}

// The caller picks the offset by passing the camera's setter, so both resets share this code.
// Without a camera the sliders are left alone too, and they never show an offset that was not
// applied.
void GameTestPanel::ResetOffSet(void (platform::VirtualCamera::*set)(glm::vec3), glm::vec3 value,
                                std::array<Slider*, 3> sliders) {
    platform::VirtualCamera* cam = controls.gameVirtualCam.get();
    if (!cam) {
        platform::logWarning("Virtual camera is null");
        return;
    }
    (cam->*set)(value);
    for (int i = 0; i < 3; ++i)
        if (sliders[static_cast<size_t>(i)]) {
            // The sliders must come in the order x, y, z, because value[i] takes the matching
            // component of the vector.
            sliders[static_cast<size_t>(i)]->setValueWithoutNotify(value[i]);
            ShowValue(sliders[static_cast<size_t>(i)]);
        }
}

// Differs from ShowGameView only in the target id; time and style are shared, so changing either
// affects both directions.
void GameTestPanel::ShowTopView() {
    KestrunePackages::CameraTransition::CamTransitionHandler::I().CamTransitionVirtual(
        controls.topViewId, controls.transitionTime, controls.transitionStyle);
}

void GameTestPanel::ShowGameView() {
    KestrunePackages::CameraTransition::CamTransitionHandler::I().CamTransitionVirtual(
        controls.gameViewId, controls.transitionTime, controls.transitionStyle);
}

void GameTestPanel::ShakeCamera() {
    KestrunePackages::CameraTransition::VirtualCamShakeHandler::I().ShakeWithInspectorValues();
}

// Reports the captured defaults, not the offsets the camera has after the sliders were moved.
std::string GameTestPanel::describe() const {
    return fmt::format("follow {:g},{:g},{:g} look {:g},{:g},{:g}", defTranspose.x, defTranspose.y,
                       defTranspose.z, defComposer.x, defComposer.y, defComposer.z);
}
