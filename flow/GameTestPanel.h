#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/CameraRig.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class FPSDisplay;

// The developer's test panel inside the settings screen: finish or fail the level, set the
// balance, load a level, change the game speed, wipe the save, tune the game camera's offsets and
// try its transitions and shake. Each control's listener calls one operation below.
class GameTestPanel : public platform::Cloneable<GameTestPanel> {
  public:
    static constexpr float kPhysicsStepAtNormalSpeed = 0.02f;

    // The designer's references, filled by the scene builder.
    struct Controls {
        platform::Ref<platform::VirtualCamera> gameVirtualCam;
        platform::Ref<platform::Slider> camFollowOffSetSliderX, camFollowOffSetSliderY,
            camFollowOffSetSliderZ;
        platform::Ref<platform::Slider> camLookAimOffSetSliderX, camLookAimOffSetSliderY,
            camLookAimOffSetSliderZ;
        platform::Ref<platform::InputField> moneyInputField, fireRateInputField, damageInputField,
            rangeInputField, incomeInputField, customLevelInputField;
        platform::Ref<platform::Label> currentFireRateText, currentDamageText, currentRangeText,
            currentIncomeText, counterButtonText;
        platform::Ref<platform::Slider> gameSpeedSlider;
        platform::Ref<FPSDisplay> fpsDisplay;  // the overlay on the game manager's object
        platform::Ref<platform::SceneObject> clearSaveConfirm;  // "Erase all progress?"
        std::string topViewId, gameViewId;                      // the camera transitions' targets
        float transitionTime = 1.0f;
        platform::BlendStyle transitionStyle = platform::BlendStyle::EaseInOut;
    };
    void SetControls(Controls c) { controls = std::move(c); }
    const Controls& GetControls() const { return controls; }

    void LevelCompleted();
    void LevelFailed();
    // Starts the typed level, 1 to the number of levels in play; other numbers are refused.
    void LoadCustomLevel();
    // CLEAR SAVE asks "Erase all progress?"; only its ERASE, a separate tap, erases.
    void AskClearSave();
    void CancelClearSave();
    // Erases the save and starts a fresh game at once (the tutorial included).
    void ClearSaveData();
    void SetFPSCounter();
    void UpdateMoneyValue();
    void SetGameSpeed();
    void ResetGameSpeed();
    void SetFireRateLevel();
    void SetDamageLevel();
    void SetRangeLevel();
    void SetIncomeLevel();
    void SetCamOffSetValues();
    void ResetCamToDefaults();
    void ResetTrackOffSetToDefaults();
    void ResetLookAimOffSetToDefaults();
    // The camera's two transitions and its shake, to see them.
    void ShowTopView();
    void ShowGameView();
    void ShakeCamera();

    glm::vec3 DefaultFollowOffset() const { return defTranspose; }
    glm::vec3 DefaultLookAtOffset() const { return defComposer; }
    // A slider value as its label shows it: at most one decimal ("2.5", "3").
    static std::string FormatSliderValue(float value);

    void onEnable() override;
    void start() override;
    std::string describe() const override;

  private:
    void SetSettingsPanelValues();
    void SetUpgradeLevel(const platform::Ref<platform::InputField>& field,
                         const platform::Ref<platform::Label>& text);
    static std::optional<int> ParseInt(const platform::InputField* field, const char* what);
    static void ShowValue(platform::Slider* slider);
    // Sets one of the camera's offsets and its three sliders, which do not tell their listeners.
    void ResetOffSet(void (platform::VirtualCamera::*set)(glm::vec3), glm::vec3 value,
                     std::array<platform::Slider*, 3> sliders);

    Controls controls;
    glm::vec3 defTranspose{0.0f};
    glm::vec3 defComposer{0.0f};
    bool isOverridingSaves = false;
};
