// The player's settings screen: sound and haptics switches kept across launches, the close
// button, and a board that waits while the screen is open.
#include <gtest/gtest.h>

#include "foundation/Keys.h"
#include "foundation/SaveManager.h"
#include "presentation/HapticManager.h"
#include "support/GameHarness.h"

namespace {

using Kestrune::SaveManager::Keys;
using Kestrune::SaveManager::SaveManager;
using kktest::GameHarness;

class SettingsScreenTest : public ::testing::Test {
  protected:
    // Reads the state anew on each call, so the same expression serves before and after a click or
    // a relaunch.
    nlohmann::json dev() const { return game.state()["dev"]; }
    GameHarness game{GameHarness::afterTutorial()};
};

TEST_F(SettingsScreenTest, SoundAndHapticsSwitchesAreSavedAndComeBackAfterARelaunch) {
    EXPECT_EQ(dev()["soundsEnabled"], true);
    EXPECT_EQ(dev()["hapticsEnabled"], true);
    ASSERT_TRUE(game.click("SettingsButton"));
    ASSERT_TRUE(game.click("SoundToggle"));
    ASSERT_TRUE(game.click("HapticsToggle"));
    // The default passed here is true, so a false result can only come from a value that was
    // really saved.
    EXPECT_FALSE(SaveManager::LoadValue<bool>(Keys::SOUNDS_ENABLED, true));
    EXPECT_FALSE(SaveManager::LoadValue<bool>(Keys::VIBRATION_ENABLED, true));
    EXPECT_FALSE(KestruneHapticManager::HapticManager::I().isHapticOn);
    // The label belongs to the running scene, so its text is read before the game quits and the
    // pointer is not used afterwards.
    const auto* label = platform::scenes()
                            .findObject("SoundToggle")
                            ->findChild("Text")
                            ->getComponent<platform::Label>();
    EXPECT_EQ(label->text(), "Sound: Off");
    game.quit();
    ASSERT_TRUE(game.relaunch());
    EXPECT_EQ(dev()["soundsEnabled"], false);
    EXPECT_EQ(dev()["hapticsEnabled"], false);
    EXPECT_FALSE(KestruneHapticManager::HapticManager::I().isHapticOn)
        << "the haptics follow the saved switch";
    // A move gives no haptic now.
    game.engine().local().haptics().clear();
    // The haptic requests were cleared just before, so the check below covers only what these two
    // taps, source slot and then target slot, bring about.
    ASSERT_TRUE(game.tap("KeySlot_1")) << game.why();
    ASSERT_TRUE(game.tap("KeySlot_2")) << game.why();
    game.frames(5);
    EXPECT_TRUE(game.engine().local().haptics().requests().empty());
    // Switching back on must reach the running haptics at once, without another launch.
    ASSERT_TRUE(game.click("SettingsButton"));
    ASSERT_TRUE(game.click("HapticsToggle"));
    EXPECT_TRUE(KestruneHapticManager::HapticManager::I().isHapticOn);
}

TEST_F(SettingsScreenTest, TheBoardWaitsWhileTheScreenIsOpenAndCloseGivesItBack) {
    ASSERT_TRUE(game.click("SettingsButton"));
    EXPECT_EQ(dev()["settingsOpen"], true);
    // The tap itself succeeds even with the screen open; whether the board took it shows only in
    // the slot's selected count.
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    game.frames(10);
    EXPECT_EQ(game.game()["slots"][0]["selected"], 0)
        << "a tap through the open screen reached the board";
    ASSERT_TRUE(game.click("CloseSettingsButton"));
    EXPECT_EQ(dev()["settingsOpen"], false);
    // The same tap and the same ten frames now select keys, which proves that the zero above came
    // from the open screen and not from a slot with nothing to select.
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    game.frames(10);
    EXPECT_GT(game.game()["slots"][0]["selected"].get<int>(), 0);
}

}  // namespace
