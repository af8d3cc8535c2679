/*
 * Builds the settings canvas: a button that opens it, a full panel with three player switches and,
 * inside that panel, a developer section of test controls. buildSettings creates the widgets
 * first, gathers references to them in one Controls value, hands that to the test panel and then
 * connects the listeners. The listeners hold references and test them at each call, so a press
 * after the component is gone does nothing. The panel and the developer section are both inactive
 * when the function returns, while the canvas and its opening button stay active.
 */
#include "flow/SettingsSceneBuilder.h"

#include <algorithm>
#include <string>

#include "flow/CanvasWidgets.h"
#include "flow/GameTestPanel.h"
#include "flow/JumpToDirectory.h"
#include "flow/SettingsScreen.h"
#include "platform/Assets.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"

namespace {

using platform::Ref;
using platform::SceneObject;

constexpr glm::vec4 kPanelColor{0.06f, 0.08f, 0.13f, 0.94f};
constexpr glm::vec4 kButtonColor{0.18f, 0.45f, 0.85f, 1.0f};
// Marks the buttons that erase the save or fail the level.
constexpr glm::vec4 kWarnColor{0.82f, 0.25f, 0.22f, 1.0f};
constexpr glm::vec4 kFieldColor{0.93f, 0.94f, 0.97f, 1.0f};
constexpr glm::vec4 kTrackColor{0.3f, 0.34f, 0.44f, 1.0f};
constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDarkText{0.1f, 0.12f, 0.18f, 1.0f};
constexpr int kSortOrder = 50;  // above the playing screen's panels
constexpr float kRow = 92.0f;   // height of a row of the developer section
// Measured from the top edge of the section, so lower rows have more negative values.
constexpr float kFirstRowY = -455.0f;
constexpr float kSwitchY = -280.0f;                      // the player's switches, in columns
// Columns 330 apart hold switches 300 wide, which leaves 30 between them. Most three-button rows
// of the developer section use the same columns.
const float kSwitchColumns[] = {-330.0f, 0.0f, 330.0f};  // Sound, Haptics, Music

using CanvasWidgets::element;

platform::Label& text(SceneObject& parent, const std::string& name, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size, const std::string& value, float fontSize,
                      glm::vec4 color = kTextColor) {
    return CanvasWidgets::label(parent, name, anchor, position, size, value, color, fontSize);
}

// A button with its caption on a child "Text".
platform::Button& button(SceneObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size, const std::string& caption,
                         glm::vec4 color = kButtonColor) {
    // The text colour and font size are fixed here, so the settings buttons differ only in place,
    // size, caption and body colour.
    return CanvasWidgets::button(parent, name,
                                 {.anchor = anchor,
                                  .position = position,
                                  .size = size,
                                  .color = color,
                                  .text = caption,
                                  .textColor = kTextColor,
                                  .fontSize = 34.0f});
}

// Anchored to the top centre of its parent, like the rows it stands in. Its height of 92 - 16 = 76
// leaves a gap of 16 to a field in the next row.
platform::InputField& field(SceneObject& parent, const std::string& name, glm::vec2 position,
                            float width, const std::string& placeholder) {
    SceneObject& o = element(parent, name, {0.5f, 1.0f}, position, {width, kRow - 16.0f});
    o.addComponent<platform::Image>("", kFieldColor);
    auto& f = o.addComponent<platform::InputField>();
    f.setPlaceholder(placeholder);
    f.setCharacterLimit(12);
    // The text is 20 narrower than the field, so a field 300 wide keeps a margin of 10 on either
    // side.
    text(o, "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {width - 20.0f, kRow - 16.0f}, "", 34.0f,
         kDarkText);
    return f;
}

// A slider whose first child is the label of its value, with a caption on its left.
platform::Slider& slider(SceneObject& parent, const std::string& name, const std::string& caption,
                         float y, float min, float max) {
    // The three parts share the row without touching, taking them as centred on their positions:
    // the caption spans -510 to -290, the track -260 to 380 and the value, hung from the track's
    // right end, 390 to 510.
    text(parent, name + "Caption", {0.5f, 1.0f}, {-400.0f, y}, {220.0f, kRow}, caption, 32.0f);
    SceneObject& o = element(parent, name, {0.5f, 1.0f}, {60.0f, y}, {640.0f, kRow - 30.0f});
    o.addComponent<platform::Image>("", kTrackColor);
    auto& s = o.addComponent<platform::Slider>();
    text(o, "Value", {1.0f, 0.5f}, {70.0f, 0.0f}, {120.0f, kRow}, "", 32.0f);
    s.setMinValue(min);
    s.setMaxValue(max);
    return s;
}

// A player's on/off switch: a button whose caption says the state, on a body that turns green or
// grey, with a knob on a track that stands right or left (SettingsScreen::ShowSwitch).
SettingsScreen::Switch playerSwitch(SceneObject& parent, const std::string& name, float x,
                                    platform::Button*& pressed) {
    // The button goes out through `pressed` because the returned Switch carries only what changes
    // in looks. The caller needs the button just to connect its click.
    const glm::vec2 size{300.0f, 130.0f};
    SceneObject& obj = element(parent, name, {0.5f, 1.0f}, {x, kSwitchY}, size);
    auto& body = obj.addComponent<platform::Image>("", kButtonColor);
    pressed = &obj.addComponent<platform::Button>();
    SettingsScreen::Switch look;
    look.body = body.ref<platform::Image>();
    look.text = text(obj, "Text", {0.5f, 0.5f}, {0.0f, 28.0f}, {size.x - 20.0f, 56.0f}, "", 32.0f)
                    .ref<platform::Label>();
    SceneObject& track = element(obj, "Track", {0.5f, 0.5f}, {0.0f, -32.0f}, {200.0f, 40.0f});
    // The track and the knob let the pointer through, so a press on them still reaches the
    // button's body.
    track.addComponent<platform::Image>("", glm::vec4(0.0f, 0.0f, 0.0f, 0.35f))
        .setRaycastTarget(false);
    // As a child of the track, the knob is placed from the track's middle. With a track 200 wide
    // and a knob of 56 it can stand up to 72 to either side without sticking out.
    SceneObject& knob = element(track, "Knob", {0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 34.0f});
    knob.addComponent<platform::Image>("", kTextColor).setRaycastTarget(false);
    look.knob = knob.ref();
    return look;
}

// Row 0 lies at -455 and row 14 at -1743. On a canvas 1920 high a row 15 would lie at -1835 and
// run into the CLOSE button, so another row needs room made for it.
float rowY(int row) {
    return kFirstRowY - kRow * static_cast<float>(row);
}

// The range of a slider, widened when the camera's own value lies outside what the designer gave:
// opening the panel must never clamp, and so move, the camera.
glm::vec2 rangeWith(float min, float max, float value) {
    // A given range of 0 to 10 with a camera value of 12 becomes 0 to 12; a value inside the range
    // leaves it as it is.
    return {std::min(min, value), std::max(max, value)};
}

}  // namespace

// The order matters in several places: the controls are filled before the test panel receives
// them, the test panel exists before its listeners are made, and the panel is hidden once all is
// in place.
SettingsSceneParts buildSettings(const SettingsSceneInput& input) {
    SettingsSceneParts parts;
    platform::Scenes& scenes = platform::scenes();
    // Works on a local copy, so without camera content the default values serve and the code below
    // needs no further test.
    const CameraContent camera = input.camera ? *input.camera : CameraContent{};

    Ref<SceneObject> canvasObj = scenes.createObject("SettingsCanvas");
    canvasObj->setLayer(platform::Layers::kUI);
    canvasObj->addComponent<platform::RectTransform>();
    auto& canvas = canvasObj->addComponent<platform::Canvas>();
    canvas.setReferenceResolution({1080.0f, 1920.0f});
    canvas.setMatchWidthOrHeight(0.5f);
    canvas.setSortOrder(kSortOrder);

    // At the right end of the balances' row, clear of the box below.
    platform::Button& open = button(*canvasObj, "SettingsButton", {0.5f, 1.0f}, {360.0f, -110.0f},
                                    {180.0f, 110.0f}, "SETTINGS");
    parts.settingsButton = open.ref<platform::Button>();

    Ref<SceneObject> panel = scenes.createObject("SettingsPanel");
    panel->setLayer(platform::Layers::kUI);
    // The panel is a child of the canvas that also holds the opening button, so hiding the panel
    // leaves that button in view.
    panel->setParent(canvasObj.get(), false);
    panel->addComponent<platform::RectTransform>().stretchToParent();
    // Its pointer catching is not switched off, unlike that of the tracks and knobs, so the open
    // panel takes presses that miss its controls.
    panel->addComponent<platform::Image>("", kPanelColor);
    text(*panel, "SettingsTitle", {0.5f, 1.0f}, {0.0f, -130.0f}, {800.0f, 110.0f}, "SETTINGS",
         64.0f);
    // Set by playerSwitch through its last parameter and used at the end of the function to
    // connect the clicks.
    platform::Button* soundButton = nullptr;
    platform::Button* hapticsButton = nullptr;
    platform::Button* musicButton = nullptr;
    const SettingsScreen::Switch soundSwitch =
        playerSwitch(*panel, "SoundToggle", kSwitchColumns[0], soundButton);
    const SettingsScreen::Switch hapticsSwitch =
        playerSwitch(*panel, "HapticsToggle", kSwitchColumns[1], hapticsButton);
    const SettingsScreen::Switch musicSwitch =
        playerSwitch(*panel, "MusicToggle", kSwitchColumns[2], musicButton);
    // Hangs from the bottom edge, while the rows hang from the top, so the distance between them
    // changes with the canvas height.
    platform::Button& close = button(*panel, "CloseSettingsButton", {0.5f, 0.0f}, {0.0f, 65.0f},
                                     {420.0f, 100.0f}, "CLOSE");

    Ref<SceneObject> dev = scenes.createObject("GameTestPanel");
    dev->setLayer(platform::Layers::kUI);
    // Being a child of the panel, the section can be seen only while the panel is open and the
    // section itself is active.
    dev->setParent(panel.get(), false);
    dev->addComponent<platform::RectTransform>().stretchToParent();
    dev->setActive(false);  // filled first; its start captures the camera
    text(*dev, "DeveloperTitle", {0.5f, 1.0f}, {0.0f, -380.0f}, {800.0f, 60.0f}, "DEVELOPER",
         36.0f);

    // Each field has to be filled before SetControls below, which hands over the whole value at
    // once.
    GameTestPanel::Controls c;
    c.gameVirtualCam = input.gameVirtualCam;
    // The references in the input go to the panel as they are; the camera is tested again below
    // before its offsets are read.
    c.fpsDisplay = input.fpsDisplay;
    c.topViewId = camera.topView.id;
    c.gameViewId = camera.gameViewId;
    c.transitionTime = camera.blendTime;
    c.transitionStyle = camera.blendStyle;

    // Row 0: the save and the frame-rate overlay.
    platform::Button& clearSave = button(*dev, "ClearSaveButton", {0.5f, 1.0f}, {-330.0f, rowY(0)},
                                         {300.0f, kRow - 12.0f}, "CLEAR SAVE", kWarnColor);
    platform::Button& fps =
        button(*dev, "FPSButton", {0.5f, 1.0f}, {0.0f, rowY(0)}, {300.0f, kRow - 12.0f}, "Off");
    text(*dev, "FPSCaption", {0.5f, 1.0f}, {250.0f, rowY(0)}, {200.0f, kRow}, "FPS", 32.0f);
    // The caption of the button doubles as the state of the overlay. It is found by the child's
    // name, and the result is used without a test, so that child must go on being called "Text".
    c.counterButtonText =
        fps.object().findChild("Text")->getComponent<platform::Label>()->ref<platform::Label>();
    // Row 1: money and a level to load.
    c.moneyInputField = field(*dev, "MoneyInputField", {-330.0f, rowY(1)}, 300.0f, "money")
                            .ref<platform::InputField>();
    // Finishing an edit here starts nothing: no listener is added to this field, and the load
    // hangs on the LOAD LEVEL button beside it.
    c.customLevelInputField = field(*dev, "CustomLevelInputField", {0.0f, rowY(1)}, 300.0f, "level")
                                  .ref<platform::InputField>();
    platform::Button& loadLevel = button(*dev, "LoadLevelButton", {0.5f, 1.0f}, {330.0f, rowY(1)},
                                         {300.0f, kRow - 12.0f}, "LOAD LEVEL");
    // Rows 2 and 3: the upgrade fields and their current levels.
    const auto upgrade = [&](const std::string& name, float x, int row,
                             platform::Ref<platform::InputField>& f,
                             platform::Ref<platform::Label>& current) {
        // `x` is a point between the two parts: the field spans x - 210 to x + 50 and the current
        // level x + 60 to x + 160. Both references are written straight into the controls through
        // the parameters.
        f = field(*dev, name + "InputField", {x - 80.0f, rowY(row)}, 260.0f, name)
                .ref<platform::InputField>();
        current = text(*dev, "Current" + name + "Text", {0.5f, 1.0f}, {x + 110.0f, rowY(row)},
                       {100.0f, kRow}, "0", 34.0f)
                      .ref<platform::Label>();
    };
    // The name builds both object names: "FireRate" gives "FireRateInputField" and
    // "CurrentFireRateText". It also serves as the field's placeholder.
    upgrade("FireRate", -260.0f, 2, c.fireRateInputField, c.currentFireRateText);
    upgrade("Damage", 260.0f, 2, c.damageInputField, c.currentDamageText);
    upgrade("Range", -260.0f, 3, c.rangeInputField, c.currentRangeText);
    upgrade("Income", 260.0f, 3, c.incomeInputField, c.currentIncomeText);
    // Row 4: game speed.
    c.gameSpeedSlider =
        slider(*dev, "GameSpeedSlider", "Speed", rowY(4), 0.0f, 4.0f).ref<platform::Slider>();
    // Starts at speed 1, inside the slider's range of 0 to 4, without raising a change.
    c.gameSpeedSlider->setValueWithoutNotify(1.0f);
    platform::Button& resetSpeed = button(*dev, "ResetSpeedButton", {0.5f, 1.0f},
                                          {-400.0f, rowY(5)}, {220.0f, kRow - 12.0f}, "SPEED 1x");
    platform::Button& levelCompleted =
        button(*dev, "LevelCompletedButton", {0.5f, 1.0f}, {0.0f, rowY(5)}, {300.0f, kRow - 12.0f},
               "LEVEL DONE");
    platform::Button& levelFailed =
        button(*dev, "LevelFailedButton", {0.5f, 1.0f}, {330.0f, rowY(5)}, {300.0f, kRow - 12.0f},
               "LEVEL FAILED", kWarnColor);
    // Rows 6 to 11: the camera's follow and look-at offsets.
    const glm::vec3 follow =
        input.gameVirtualCam ? input.gameVirtualCam->followOffset() : glm::vec3(0.0f);
    // Both offsets are read from the camera as it stands now. Without a camera they are zero, and
    // the ranges below then stretch to include 0: 2 to 5 becomes 0 to 5.
    const glm::vec3 look =
        input.gameVirtualCam ? input.gameVirtualCam->lookAtOffset() : glm::vec3(0.0f);
    // Pointers to the fields of the controls, in the order X, Y, Z, let one loop fill all six.
    // They are used again below to connect the sliders.
    Ref<platform::Slider>* followSliders[] = {&c.camFollowOffSetSliderX, &c.camFollowOffSetSliderY,
                                              &c.camFollowOffSetSliderZ};
    Ref<platform::Slider>* lookSliders[] = {&c.camLookAimOffSetSliderX, &c.camLookAimOffSetSliderY,
                                            &c.camLookAimOffSetSliderZ};
    const char* axes[] = {"X", "Y", "Z"};
    // The follow offsets take rows 6, 7 and 8, the look-at offsets rows 9, 10 and 11.
    for (int i = 0; i < 3; ++i) {
        // Only the range is set here, not the slider's value.
        const glm::vec2 fr =
            rangeWith(camera.followOffsetMin[i], camera.followOffsetMax[i], follow[i]);
        *followSliders[i] = slider(*dev, std::string("CamFollowOffSetSlider") + axes[i],
                                   std::string("Follow ") + axes[i], rowY(6 + i), fr.x, fr.y)
                                .ref<platform::Slider>();
        // Widened in the same way, from the look-at limits and the camera's present look-at
        // offset.
        const glm::vec2 lr =
            rangeWith(camera.lookAtOffsetMin[i], camera.lookAtOffsetMax[i], look[i]);
        *lookSliders[i] = slider(*dev, std::string("CamLookAimOffSetSlider") + axes[i],
                                 std::string("Look ") + axes[i], rowY(9 + i), lr.x, lr.y)
                              .ref<platform::Slider>();
    }
    // Row 12: camera resets; row 13: the transitions and the shake; row 14: the folders.
    platform::Button& resetCam = button(*dev, "ResetCamButton", {0.5f, 1.0f}, {-330.0f, rowY(12)},
                                        {300.0f, kRow - 12.0f}, "RESET CAM");
    platform::Button& resetFollow =
        button(*dev, "ResetFollowButton", {0.5f, 1.0f}, {0.0f, rowY(12)}, {300.0f, kRow - 12.0f},
               "RESET FOLLOW");
    platform::Button& resetLook = button(*dev, "ResetLookButton", {0.5f, 1.0f}, {330.0f, rowY(12)},
                                         {300.0f, kRow - 12.0f}, "RESET LOOK");
    platform::Button& topView = button(*dev, "TopViewButton", {0.5f, 1.0f}, {-330.0f, rowY(13)},
                                       {300.0f, kRow - 12.0f}, "TOP VIEW");
    platform::Button& gameView = button(*dev, "GameViewButton", {0.5f, 1.0f}, {0.0f, rowY(13)},
                                        {300.0f, kRow - 12.0f}, "GAME VIEW");
    platform::Button& shake = button(*dev, "ShakeButton", {0.5f, 1.0f}, {330.0f, rowY(13)},
                                     {300.0f, kRow - 12.0f}, "SHAKE");
    platform::Button& openContent = button(*dev, "OpenContentButton", {0.5f, 1.0f},
                                           {-170.0f, rowY(14)}, {320.0f, kRow - 12.0f}, "CONTENT");
    platform::Button& openScripts = button(*dev, "OpenScriptsButton", {0.5f, 1.0f},
                                           {170.0f, rowY(14)}, {320.0f, kRow - 12.0f}, "SCRIPTS");

    // CLEAR SAVE asks first, over the whole section; its ERASE stands far from CLEAR SAVE, so
    // a double tap never confirms.
    SceneObject& confirm = CanvasWidgets::stretched(*dev, "ClearSaveConfirm");
    // The layer covers the section and leaves its pointer catching on, so a press beside the
    // dialog does not reach the controls beneath. It is made after them, which puts it last among
    // the section's children so far.
    confirm.addComponent<platform::Image>("", glm::vec4(0.0f, 0.0f, 0.0f, 0.7f));
    SceneObject& dialog =
        element(confirm, "ClearSaveDialog", {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 420.0f});
    dialog.addComponent<platform::Image>("", kPanelColor);
    text(dialog, "ClearSaveQuestion", {0.5f, 1.0f}, {0.0f, -80.0f}, {800.0f, 80.0f},
         "Erase all progress?", 52.0f);
    text(dialog, "ClearSaveWarning", {0.5f, 1.0f}, {0.0f, -160.0f}, {800.0f, 60.0f},
         "Keys, coins, slots and boxes start over.", 32.0f);
    // KEEP spans -360 to -40 and ERASE 40 to 360, which leaves 80 between the two answers.
    platform::Button& keep =
        button(dialog, "KeepSaveButton", {0.5f, 0.0f}, {-200.0f, 90.0f}, {320.0f, kRow}, "KEEP");
    platform::Button& erase = button(dialog, "EraseSaveButton", {0.5f, 0.0f}, {200.0f, 90.0f},
                                     {320.0f, kRow}, "ERASE", kWarnColor);
    // Hidden once it is filled; the test panel gets the layer through its controls.
    confirm.setActive(false);
    c.clearSaveConfirm = confirm.ref();

    auto& testPanel = dev->addComponent<GameTestPanel>();
    // The section is still inactive here, so the panel has its controls before its start runs.
    testPanel.SetControls(c);
    auto& folders = dev->addComponent<JumpToDirectory>();
    const std::filesystem::path content = platform::assets().contentDir();
    // The order matches the buttons connected below: CONTENT selects Path1 and SCRIPTS selects
    // Path2.
    folders.dirPaths = {content.string(), (content / "scripts").string()};

    // Every control calls its operation through the panel's reference.
    const Ref<GameTestPanel> tp = testPanel.ref<GameTestPanel>();
    // Connects a button to an operation without arguments. The listener outlives this function, so
    // it captures copies of the reference and of the member pointer, nothing local by reference.
    const auto on = [tp](platform::Button& b, void (GameTestPanel::*op)()) {
        b.onClick.addListener([tp, op] {
            if (GameTestPanel* p = tp.get()) (p->*op)();
        });
    };
    // CLEAR SAVE only opens the question; of the three buttons here, ERASE alone is connected to
    // ClearSaveData.
    on(clearSave, &GameTestPanel::AskClearSave);
    on(keep, &GameTestPanel::CancelClearSave);
    on(erase, &GameTestPanel::ClearSaveData);
    on(loadLevel, &GameTestPanel::LoadCustomLevel);
    on(levelCompleted, &GameTestPanel::LevelCompleted);
    on(levelFailed, &GameTestPanel::LevelFailed);
    on(fps, &GameTestPanel::SetFPSCounter);
    on(resetSpeed, &GameTestPanel::ResetGameSpeed);
    on(resetCam, &GameTestPanel::ResetCamToDefaults);
    on(resetFollow, &GameTestPanel::ResetTrackOffSetToDefaults);
    on(resetLook, &GameTestPanel::ResetLookAimOffSetToDefaults);
    on(topView, &GameTestPanel::ShowTopView);
    on(gameView, &GameTestPanel::ShowGameView);
    on(shake, &GameTestPanel::ShakeCamera);
    // The same pattern for a finished edit. The edited text is dropped, as the operations take no
    // argument.
    const auto onEdit = [tp](const Ref<platform::InputField>& f, void (GameTestPanel::*op)()) {
        f->onEndEdit.addListener([tp, op](const std::string&) {
            if (GameTestPanel* p = tp.get()) (p->*op)();
        });
    };
    onEdit(c.moneyInputField, &GameTestPanel::UpdateMoneyValue);
    onEdit(c.fireRateInputField, &GameTestPanel::SetFireRateLevel);
    onEdit(c.damageInputField, &GameTestPanel::SetDamageLevel);
    onEdit(c.rangeInputField, &GameTestPanel::SetRangeLevel);
    onEdit(c.incomeInputField, &GameTestPanel::SetIncomeLevel);
    // Connected after the starting speed was set, so building the section does not call
    // SetGameSpeed.
    c.gameSpeedSlider->onValueChanged.addListener([tp](float) {
        if (GameTestPanel* p = tp.get()) p->SetGameSpeed();
    });
    // The six sliders share one operation, which is not told which of them moved.
    for (Ref<platform::Slider>* s : {followSliders[0], followSliders[1], followSliders[2],
                                     lookSliders[0], lookSliders[1], lookSliders[2]})
        (*s)->onValueChanged.addListener([tp](float) {
            if (GameTestPanel* p = tp.get()) p->SetCamOffSetValues();
        });
    const Ref<JumpToDirectory> jump = folders.ref<JumpToDirectory>();
    // The folder is selected before the jump, because JumpToSelectedDir takes no argument. The
    // selection lives in the one component both buttons share, so each press sets it anew.
    openContent.onClick.addListener([jump] {
        if (JumpToDirectory* j = jump.get()) {
            j->selectedDirPath = JumpToDirectory::DirPath::Path1;
            j->JumpToSelectedDir();
        }
    });
    openScripts.onClick.addListener([jump] {
        if (JumpToDirectory* j = jump.get()) {
            j->selectedDirPath = JumpToDirectory::DirPath::Path2;
            j->JumpToSelectedDir();
        }
    });

    // On the canvas, which stays active: its start applies the haptics switch of the save.
    auto& screen = canvasObj->addComponent<SettingsScreen>();
    // The screen component lives on the canvas but controls the panel and the section below it, so
    // it can open them while they are inactive.
    screen.panel = panel;
    screen.developerSection = dev;
    screen.sound = soundSwitch;
    screen.haptics = hapticsSwitch;
    screen.music = musicSwitch;
    screen.soundsOnAtFirstStart = input.soundsOnAtFirstStart;
    screen.hapticsOnAtFirstStart = input.hapticsOnAtFirstStart;
    // Passed on together with the developer section; this function itself leaves the section
    // inactive whatever the flag says.
    screen.debugToolsEnabled = input.debugToolsEnabled;
    const Ref<SettingsScreen> sc = screen.ref<SettingsScreen>();
    // The counterpart of `on` for the settings screen, with the same test of the reference at each
    // press.
    const auto onScreen = [sc](platform::Button& b, void (SettingsScreen::*op)()) {
        b.onClick.addListener([sc, op] {
            if (SettingsScreen* s = sc.get()) (s->*op)();
        });
    };
    onScreen(open, &SettingsScreen::Open);
    onScreen(close, &SettingsScreen::Close);
    // The three pointers are set by now, since each playerSwitch call assigns its own.
    onScreen(*soundButton, &SettingsScreen::ToggleSound);
    onScreen(*hapticsButton, &SettingsScreen::ToggleHaptics);
    onScreen(*musicButton, &SettingsScreen::ToggleMusic);
    // Comes last, after all children and listeners are in place. From here on the opening button
    // is what calls Open.
    panel->setActive(false);
    parts.screen = sc;
    parts.testPanel = tp;
    return parts;
}
