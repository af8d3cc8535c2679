// The developer's test panel, driven through its own controls with clicks, typing and slides.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "flow/FPSDisplay.h"
#include "flow/JumpToDirectory.h"
#include "foundation/Keys.h"
#include "foundation/SaveManager.h"
#include "platform/CameraRig.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Os.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "support/GameHarness.h"

namespace {

using Kestrune::SaveManager::Keys;
using Kestrune::SaveManager::SaveManager;
using kktest::GameHarness;
using nlohmann::json;

// The game past its tutorial with the settings screen open on the developer section.
class GameTestPanelTest : public ::testing::Test {
  protected:
    // Runs before each test body; a failed ASSERT here skips the body. The frame after the click
    // passes before the panel's state is read, and the dumped JSON shows what the state was if the
    // check fails.
    void SetUp() override {
        ASSERT_TRUE(game.click("SettingsButton")) << game.why();
        game.frames(1);
        ASSERT_EQ(dev()["panelShown"], true) << dev().dump();
    }
    // Returns a copy taken at the moment of the call, so a test calls it again after each action
    // instead of keeping the result.
    json dev() const { return game.state()["dev"]; }
    json camera() const { return game.state()["camera"]; }
    float dollars() const { return game.game()["balances"]["Dollar"].get<float>(); }
    // Searches what has been logged so far for part of a message. A test that must tie the message
    // to one step clears the log first.
    bool logged(platform::LogLevel level, const std::string& text) {
        return game.engine().local().log().contains(level, text);
    }
    // Looked up afresh on each call, so no reference is kept across a scene change. The scene must
    // contain GameVirtualCam with its component, because the result is dereferenced directly.
    platform::VirtualCamera& gameCam() {
        return *platform::scenes()
                    .findObject("GameVirtualCam")
                    ->getComponent<platform::VirtualCamera>();
    }

    GameHarness game{GameHarness::developerAfterTutorial()};
};

// The balance is read twice, live and again after quit and relaunch, so the second check sees what
// came back from the save.
TEST_F(GameTestPanelTest, MoneyFieldSetsTheBalanceThroughTheNormalPathAndKeepsIt) {
    ASSERT_TRUE(game.type("MoneyInputField", "250"));
    EXPECT_FLOAT_EQ(dollars(), 250.0f);
    game.quit();
    ASSERT_TRUE(game.relaunch());
    EXPECT_FLOAT_EQ(dollars(), 250.0f) << "saved at the change";
}

TEST_F(GameTestPanelTest, MoneyFieldRefusesWhatIsNotABalance) {
    const float before = dollars();
    // The texts fail in different ways: "12abc" starts with a valid number, so a parser that stops
    // at the first bad character would take 12; "-5" is a number but negative; "1e40" is well
    // formed but beyond the float maximum of about 3.4e38.
    for (const char* text : {"nan", "inf", "-inf", "-5", "12abc", "abc", " ", "1e40"}) {
        SCOPED_TRACE(text);
        // Cleared for each text, so an error left by the previous one can't satisfy the check
        // below.
        game.engine().local().log().clear();
        ASSERT_TRUE(game.type("MoneyInputField", text));
        EXPECT_FLOAT_EQ(dollars(), before);
        // Matches just the start of the message, up to the opening quote, so the same check serves
        // every text in the list.
        EXPECT_TRUE(logged(platform::LogLevel::Error, "Money: '"));
    }
}

TEST_F(GameTestPanelTest, FrameRateButtonTogglesTheOverlayAndItsLabel) {
    EXPECT_EQ(dev()["counterButtonText"], "Off");
    EXPECT_EQ(dev()["overlay"]["on"], false);
    ASSERT_TRUE(game.click("FPSButton"));
    EXPECT_EQ(dev()["counterButtonText"], "On");
    game.seconds(2.0);
    // A frame of 1/60 second is 16.7 ms. Two seconds run first so that the displayed value has
    // settled.
    EXPECT_EQ(dev()["overlay"]["text"], "16.7 ms (60 fps)");
    ASSERT_TRUE(game.click("FPSButton"));
    EXPECT_EQ(dev()["counterButtonText"], "Off");
    EXPECT_EQ(dev()["overlay"]["on"], false);
    // A third click shows that the overlay can be switched on again after it was switched off.
    ASSERT_TRUE(game.click("FPSButton"));
    EXPECT_EQ(dev()["counterButtonText"], "On");
}

TEST_F(GameTestPanelTest, LoadLevelStartsTheTypedLevelAndRefusesNumbersOutsideTheLevels) {
    // A lambda rather than a stored value, because the flow state changes with each load and has
    // to be read again.
    const auto flow = [&] { return game.state()["flow"]; };
    const int count = flow()["levelCount"].get<int>();
    // Level 3 is typed below, so the game needs at least three levels for this test to mean
    // anything.
    ASSERT_GT(count, 2);
    for (int number : {3, 3, 1}) {  // the same level twice: loaded again, not moved on
        SCOPED_TRACE(number);
        ASSERT_TRUE(game.type("CustomLevelInputField", std::to_string(number)));
        ASSERT_TRUE(game.click("LoadLevelButton"));
        game.frames(2);
        EXPECT_EQ(flow()["levelNumber"], number);
        // Level numbers start at 1 and indices at 0, so typing 3 must give index 2.
        EXPECT_EQ(flow()["currentLevelIndex"], number - 1);
        EXPECT_EQ(flow()["levelText"].get<std::string>().find(std::to_string(number)) !=
                      std::string::npos,
                  true);
        // The newest analytics event must carry the level number, so nothing else may be recorded
        // after it in these two frames. dump() without indentation puts no space after the colon,
        // and the search text has to match that.
        EXPECT_EQ(game.engine().local().analytics().events().back().dump().find(
                      "\"level\":" + std::to_string(number)) != std::string::npos,
                  true)
            << game.engine().local().analytics().events().back().dump();
    }
    // 0 and count + 1 lie just outside the two ends of the range, -2 is negative and "two" is no
    // number. The loop above ended on level 1, so a refused entry must leave 1 in place.
    for (const std::string& bad :
         std::vector<std::string>{"0", "-2", std::to_string(count + 1), "two"}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(game.type("CustomLevelInputField", bad));
        ASSERT_TRUE(game.click("LoadLevelButton"));
        EXPECT_EQ(flow()["levelNumber"], 1) << "a refused number changed the level";
    }
    EXPECT_TRUE(logged(platform::LogLevel::Error, "is not a level; the levels are 1 to"));
    game.quit();
    ASSERT_TRUE(game.relaunch());
    EXPECT_EQ(game.state()["flow"]["levelNumber"], 1) << "the loaded level's counters were saved";
}

TEST_F(GameTestPanelTest, LevelButtonsFinishTheLevelOnce) {
    // Winning level 1 moves the level number to 2 while the screen still shows the Won state.
    ASSERT_TRUE(game.click("LevelCompletedButton"));
    game.frames(2);
    EXPECT_EQ(game.state()["flow"]["uiState"], "Won");
    EXPECT_EQ(game.state()["flow"]["levelNumber"], 2);
    // Both clicks must land, yet have no effect on the number: a second completion that counted
    // would make it 3.
    ASSERT_TRUE(game.click("LevelFailedButton"));
    ASSERT_TRUE(game.click("LevelCompletedButton"));
    EXPECT_EQ(game.state()["flow"]["levelNumber"], 2) << "a finished level finishes once";
}

// Calls the static functions directly, so no game is started. 0.05 s gives 50.0 ms and 1 / 0.05 =
// 20 fps.
TEST(FPSDisplayText, FormatsTheSmoothedFrameTimeAndSizesTheStrip) {
    EXPECT_EQ(FPSDisplay::FormatText(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::FormatText(0.05f), "50.0 ms (20 fps)");
    // Both sizes fit two percent of the argument with the fraction dropped: 38.4 gives 38 and 19.2
    // gives 19.
    EXPECT_EQ(FPSDisplay::FontSizeFor(1920), 38);
    EXPECT_EQ(FPSDisplay::FontSizeFor(960), 19);
}

TEST_F(GameTestPanelTest, GameSpeedSliderScalesTimeAndThePhysicsStepUntilReset) {
    ASSERT_TRUE(game.slide("GameSpeedSlider", 2.0f));
    EXPECT_FLOAT_EQ(platform::time().timeScale(), 2.0f);
    // The physics step grows with the speed, 0.02 * 2 = 0.04, so a real second still holds 50
    // steps: 2 / 0.04 is the same as 1 / 0.02.
    EXPECT_FLOAT_EQ(platform::time().fixedDeltaTime(), 0.04f);
    EXPECT_EQ(dev()["sliderLabels"]["GameSpeedSlider"], "2");
    ASSERT_TRUE(game.click("ResetSpeedButton"));
    EXPECT_FLOAT_EQ(platform::time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(platform::time().fixedDeltaTime(), 0.02f);
    // The reset must bring the slider back too, or its handle would show 2 while the game runs at
    // 1.
    EXPECT_FLOAT_EQ(
        platform::scenes().findObject("GameSpeedSlider")->getComponent<platform::Slider>()->value(),
        1.0f);
}

TEST_F(GameTestPanelTest, UpgradeFieldsShowTheLevelAndWarnThatNoUpgradeSystemIsBehind) {
    const std::pair<const char*, const char*> fields[] = {
        {"FireRateInputField", "CurrentFireRateText"},
        {"DamageInputField", "CurrentDamageText"},
        {"RangeInputField", "CurrentRangeText"},
        {"IncomeInputField", "CurrentIncomeText"}};
    for (const auto& [field, label] : fields) {
        SCOPED_TRACE(field);
        // The four fields share one warning text, so without this the first field's warning would
        // pass the check for the others.
        game.engine().local().log().clear();
        ASSERT_TRUE(game.type(field, "7"));
        const auto* text = platform::scenes().findObject(label)->getComponent<platform::Label>();
        EXPECT_EQ(text->text(), "7");
        EXPECT_TRUE(logged(platform::LogLevel::Warning,
                           "Please implement your upgrade system in to test panel"));
        ASSERT_TRUE(game.type(field, "seven"));
        // The label still holds the 7 typed before, which shows the refused text neither cleared
        // nor replaced it.
        EXPECT_EQ(text->text(), "7") << "a text that is not a whole number changes nothing";
        EXPECT_TRUE(logged(platform::LogLevel::Error, "is not a whole number"));
    }
}

TEST_F(GameTestPanelTest, CameraSlidersMoveTheCameraAndLabelTheirValueWithOneDecimal) {
    // Labels round to one decimal and drop a trailing zero: 20.04 becomes "20" and 0.96 becomes
    // "1". -1.25 is an exact tie in binary and must round away from zero to "-1.3", where rounding
    // half to even would give "-1.2". The X slider appears twice, so its last value, 3, is the one
    // checked after the loop.
    const std::tuple<const char*, float, const char*> cases[] = {
        {"CamFollowOffSetSliderX", 2.46f, "2.5"},
        {"CamFollowOffSetSliderX", 3.0f, "3"},
        {"CamFollowOffSetSliderY", 20.04f, "20"},
        {"CamLookAimOffSetSliderZ", -1.25f, "-1.3"},
        {"CamLookAimOffSetSliderY", 0.96f, "1"}};
    for (const auto& [slider, value, label] : cases) {
        SCOPED_TRACE(slider);
        ASSERT_TRUE(game.slide(slider, value));
        EXPECT_EQ(dev()["sliderLabels"][slider], label);
    }
    EXPECT_FLOAT_EQ(gameCam().followOffset().x, 3.0f);
    EXPECT_FLOAT_EQ(gameCam().followOffset().y, 20.04f);
    EXPECT_FLOAT_EQ(gameCam().lookAtOffset().z, -1.25f);
    // The offsets change at once, but the main camera takes its position from the virtual camera
    // as frames run.
    game.frames(2);
    EXPECT_NEAR(platform::scenes().findObject("Main Camera")->position().x, 3.0f, 1e-4f);
}

TEST_F(GameTestPanelTest, OpeningThePanelNeverMovesTheCameraAndResetsRestoreItExactly) {
    const glm::vec3 follow = gameCam().followOffset();
    const glm::vec3 look = gameCam().lookAtOffset();
    EXPECT_EQ(dev()["sliderLabels"]["CamFollowOffSetSliderY"], "18.5");
    game.frames(3);
    EXPECT_EQ(gameCam().followOffset(), follow) << "opening the panel moved the camera";
    EXPECT_EQ(gameCam().lookAtOffset(), look);

    // All three axes leave their rest values, so a reset that restores just one or two of them is
    // caught.
    for (const char* s :
         {"CamFollowOffSetSliderX", "CamFollowOffSetSliderY", "CamFollowOffSetSliderZ"})
        ASSERT_TRUE(game.slide(s, 4.0f));
    // Moved as well, to show that the follow reset keeps to the follow offset and that the full
    // reset below restores both.
    ASSERT_TRUE(game.slide("CamLookAimOffSetSliderX", 1.5f));
    ASSERT_TRUE(game.click("ResetFollowButton"));
    // Compared with ==, without a tolerance: the stored offset itself must come back. If a slider
    // notified its listener while being set back, the camera could be written from other sliders
    // still standing at 4.
    EXPECT_EQ(gameCam().followOffset(), follow)
        << "a half-reset camera: the sliders told their listeners";
    EXPECT_FLOAT_EQ(gameCam().lookAtOffset().x, 1.5f) << "the look-at offset is left alone";
    EXPECT_EQ(dev()["sliderLabels"]["CamFollowOffSetSliderY"], "18.5");
    ASSERT_TRUE(game.click("ResetCamButton"));
    EXPECT_EQ(gameCam().lookAtOffset(), look);
    EXPECT_EQ(dev()["sliderLabels"]["CamLookAimOffSetSliderX"], "0");
}

TEST_F(GameTestPanelTest, CameraButtonsBlendToTheTopViewAndBackAndShake) {
    const glm::vec3 rest = platform::scenes().findObject("Main Camera")->position();
    ASSERT_TRUE(game.click("TopViewButton"));
    // Twenty frames are about a third of a second, still inside the blend. currentId already names
    // the view being blended to; the live camera is checked once the blend has ended.
    game.frames(20);
    EXPECT_EQ(camera()["blending"], true);
    EXPECT_EQ(camera()["currentId"], "TopView");
    game.seconds(1.2);
    EXPECT_EQ(camera()["blending"], false);
    EXPECT_EQ(camera()["live"], "TopVirtualCam");
    ASSERT_TRUE(game.click("GameViewButton"));
    game.seconds(1.5);
    EXPECT_EQ(camera()["live"], "GameVirtualCam");
    // A small tolerance is allowed here, since the camera returns through a blend and not by a
    // direct reset.
    EXPECT_LT(glm::distance(platform::scenes().findObject("Main Camera")->position(), rest), 1e-3f);

    ASSERT_TRUE(game.click("ShakeButton"));
    game.frames(3);
    EXPECT_FLOAT_EQ(camera()["shake"]["amplitude"].get<float>(), 0.5f);
    // The amplitude alone would not show that the shake reaches the picture, so the camera must
    // also have left its resting place.
    EXPECT_GT(glm::distance(platform::scenes().findObject("Main Camera")->position(), rest), 1e-4f);
    game.seconds(1.0);
    EXPECT_FLOAT_EQ(camera()["shake"]["amplitude"].get<float>(), 0.0f);
    // The frequency stays at 3 after the shake; it is the amplitude falling to 0 that ends it.
    EXPECT_FLOAT_EQ(camera()["shake"]["frequency"].get<float>(), 3.0f);
}

TEST_F(GameTestPanelTest, ClearSaveAsksFirstAndAConfirmedOneStartsAFreshGameThatSaves) {
    // Taken before anything is changed, as the reference that the erased game is compared with
    // further down.
    const json fresh = game.game();
    ASSERT_TRUE(game.type("MoneyInputField", "900"));
    ASSERT_TRUE(game.click("CloseSettingsButton"));
    ASSERT_TRUE(game.tap("KeySlot_2")) << game.why();  // its top 0s onto slot 1's 0s
    ASSERT_TRUE(game.tap("KeySlot_1")) << game.why();
    game.seconds(1.0);
    const json played = game.game();
    // A guard: if the move had not changed the board, the later checks could not tell a kept save
    // from an erased one.
    ASSERT_NE(played["slots"], fresh["slots"]);

    // One tap on CLEAR SAVE only asks; KEEP keeps everything, in the session and the file.
    ASSERT_TRUE(game.click("SettingsButton"));
    ASSERT_TRUE(game.click("ClearSaveButton"));
    game.frames(1);
    EXPECT_EQ(dev()["clearSaveAsking"], true);
    // Must come first, because the next check dereferences the object.
    ASSERT_NE(platform::scenes().findObject("ClearSaveQuestion"), nullptr);
    EXPECT_EQ(
        platform::scenes().findObject("ClearSaveQuestion")->getComponent<platform::Label>()->text(),
        "Erase all progress?");
    ASSERT_TRUE(game.click("KeepSaveButton"));
    EXPECT_EQ(dev()["clearSaveAsking"], false);
    game.quit();
    ASSERT_TRUE(game.relaunch());
    EXPECT_FLOAT_EQ(dollars(), 900.0f) << "a single tap erased the save";
    EXPECT_EQ(game.game()["slots"], played["slots"]);

    // Asked and confirmed: a fresh game at once, tutorial included; the player's switches
    // (all three off here) are settings, not progress, and stay as they were.
    ASSERT_TRUE(game.click("SettingsButton"));
    for (const char* toggle : {"SoundToggle", "MusicToggle", "HapticsToggle"})
        ASSERT_TRUE(game.click(toggle)) << toggle;
    // The default passed is true, so a key that the erase had removed would read as on and fail
    // here, just like one that was switched back on.
    const auto switchesOff = [] {
        for (const std::string& key :
             {Keys::SOUNDS_ENABLED, Keys::MUSIC_ENABLED, Keys::VIBRATION_ENABLED})
            EXPECT_FALSE(SaveManager::LoadValue<bool>(key, true)) << key << " was switched on";
    };
    // Checked before the erase too, so the same check afterwards compares with a known state.
    switchesOff();
    ASSERT_TRUE(game.click("ClearSaveButton"));
    ASSERT_TRUE(game.click("EraseSaveButton"));
    // Waits up to 240 frames, about four seconds, for the scene with build index 2 and tutorial
    // step 1. The default of 0 covers a state that has no step yet. Running out of frames is not
    // an error in itself; the checks below then fail.
    for (int i = 0; i < 240 && !(platform::scenes().activeSceneBuildIndex() == 2 &&
                                 game.state()["onboarding"].value("step", 0) == 1);
         ++i)
        game.frames(1);
    const json again = game.game();
    EXPECT_EQ(again["slots"], fresh["slots"]);
    EXPECT_EQ(again["balances"], fresh["balances"]);
    EXPECT_EQ(again["predefinedBoxIndex"], fresh["predefinedBoxIndex"]);
    EXPECT_EQ(again["unlockedKeyNumber"], fresh["unlockedKeyNumber"]);
    EXPECT_EQ(game.state()["onboarding"]["completed"], false)
        << "a fresh game starts with the tutorial";
    EXPECT_EQ(game.state()["onboarding"]["step"], 1);
    EXPECT_EQ(game.state()["flow"]["levelNumber"], 1);
    EXPECT_EQ(dev()["settingsOpen"], false);
    switchesOff();

    // The fresh game saves as any game does: its first tutorial move survives a relaunch.
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    ASSERT_TRUE(game.tap("KeySlot_1")) << game.why();
    game.seconds(1.0);
    // Guards the relaunch check: the move must have advanced the tutorial from 1 to 2 before its
    // saving can be tested.
    ASSERT_EQ(game.state()["onboarding"]["step"], 2);
    const json moved = game.game();
    game.quit();
    ASSERT_TRUE(game.relaunch());
    EXPECT_EQ(game.game()["slots"], moved["slots"]);
    EXPECT_EQ(game.game()["balances"], fresh["balances"]);
    EXPECT_EQ(game.state()["onboarding"]["step"], 2);
    switchesOff();
}

// ERASE is carried out between frames; an app that closes or goes to the background (and is
// then killed) before the next frame must still leave the fresh game in the file, not the old.
TEST_F(GameTestPanelTest, AnEraseConfirmedJustBeforeTheAppLeavesIsKept) {
    // The member pointer lets the same steps run once with quit and once with pause.
    struct Case {
        const char* moment;
        void (GameHarness::*leave)();
    };
    for (const Case& c : {Case{"quit", &GameHarness::quit}, Case{"pause", &GameHarness::pause}}) {
        SCOPED_TRACE(c.moment);
        // Gives each round a newly started session with the settings closed; the second round
        // begins from what the first one left in the save.
        ASSERT_TRUE(game.relaunch()) << game.why();
        ASSERT_TRUE(game.click("SettingsButton")) << game.why();
        game.frames(1);
        // 777 serves as a marker: finding it after the relaunch means that the old save survived.
        ASSERT_TRUE(game.type("MoneyInputField", "777")) << game.why();
        game.frames(1);
        ASSERT_TRUE(game.click("ClearSaveButton")) << game.why();
        ASSERT_TRUE(game.click("EraseSaveButton")) << game.why();
        (game.*c.leave)();  // no frame in between
        ASSERT_TRUE(game.relaunch()) << game.why();
        EXPECT_NE(dollars(), 777.0f) << "the erased game came back";
        EXPECT_EQ(game.state()["onboarding"]["step"], 1) << "a fresh game starts with the tutorial";
    }
}

TEST_F(GameTestPanelTest, KeyboardShortcutsWaitWhileAFieldHasTheFocus) {
    auto& haptics = game.engine().local().haptics();
    auto* field =
        platform::scenes().findObject("MoneyInputField")->getComponent<platform::InputField>();
    platform::ui().focus(field);
    // Cleared after the focus is set, so that haptics from earlier clicks don't count.
    haptics.clear();
    game.input().pressKey(platform::KeyCode::Alpha1);
    game.frames(2);
    EXPECT_TRUE(haptics.requests().empty()) << "a digit typed into the field played a test haptic";
    platform::ui().focus(nullptr);
    game.frames(20);
    game.input().pressKey(platform::KeyCode::Alpha1);
    game.frames(2);
    // The counterpart to the empty check above: it proves that the key does play a haptic, so the
    // silence before was due to the focus.
    EXPECT_FALSE(haptics.requests().empty()) << "without a focused field the shortcut plays";
}

// A stand-in for the system's folder opener that only writes down what it was asked.
class RecordingOs : public platform::Os {
  public:
    // Installs itself as the process-wide service and remembers the previous one, which the
    // destructor puts back. If two are nested, they must be destroyed in reverse order.
    RecordingOs() : inner_(platform::services().os) { platform::services().os = this; }
    ~RecordingOs() override { platform::services().os = inner_; }
    // Reports success without passing the call on, so the caller carries on as usual and no real
    // folder window opens during the test.
    bool openFolder(const std::filesystem::path& folder) override {
        opened.push_back(folder);
        return true;
    }
    std::vector<std::filesystem::path> opened;

  private:
    // Not owned; held just to be restored.
    platform::Os* inner_;
};

TEST_F(GameTestPanelTest, FolderButtonsOpenTheirFolderAndABadChoiceOpensNothing) {
    // Being local, it is destroyed at the end of the test body, before the fixture's game, which
    // therefore shuts down with the original service in place.
    RecordingOs os;
    ASSERT_TRUE(game.click("OpenScriptsButton"));
    ASSERT_EQ(os.opened.size(), 1u);
    // Compares the last part of the path alone, as the folders above it differ between machines.
    EXPECT_EQ(os.opened[0].filename(), "scripts");
    JumpToDirectory jump;
    jump.dirPaths = {"/tmp"};
    // Path2 is choice 1, while the list has one entry at index 0, so the choice lies just past its
    // end.
    jump.selectedDirPath = JumpToDirectory::DirPath::Path2;
    jump.JumpToSelectedDir();
    // Still the one entry from the button click: the refused choice must not reach the opener.
    EXPECT_EQ(os.opened.size(), 1u);
    EXPECT_TRUE(logged(platform::LogLevel::Error, "JumpToDirectory: no folder for choice 1"));
}

}  // namespace
