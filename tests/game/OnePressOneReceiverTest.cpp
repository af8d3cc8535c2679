// One press, one receiver: a press that a button or panel takes never also reaches the board
// behind it. Each case presses the middle of a widget through the real input path (the screen
// widgets and the board's ray cast both see the frame's press), and no slot may be lifted.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/LocalAdverts.h"
#include "flow/GameManager.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"
#include "support/GameHarness.h"

namespace {

using kktest::GameHarness;
using nlohmann::json;

// The middle of a screen widget, in screen pixels from the bottom-left.
std::optional<glm::vec2> middleOf(const std::string& name) {
    platform::SceneObject* o = platform::scenes().findObject(name);
    if (!o) return std::nullopt;
    auto* rect = o->getComponent<platform::RectTransform>();
    if (!rect) return std::nullopt;
    glm::vec3 c[4];
    rect->worldCorners(c);
    return glm::vec2(c[0] + c[2]) * 0.5f;
}

int liftedKeys(GameHarness& game) {
    int lifted = 0;
    const json board = game.game();
    for (const json& slot : board["slots"]) lifted += slot["selected"].get<int>();
    return lifted;
}

struct Case {
    const char* name;
    std::function<void(GameHarness&)> setUp;
    const char* widget;          // pressed in its middle...
    glm::vec2 at{-1.0f, -1.0f};  // ...or here (pixels from the top-left, as a screenshot counts)
};

class OnePressOneReceiver : public testing::TestWithParam<Case> {};

TEST_P(OnePressOneReceiver, APressOnAWidgetLiftsNoSlot) {
    const Case& c = GetParam();
    GameHarness game(GameHarness::developerAfterTutorial());
    ASSERT_TRUE(game.state().is_object()) << game.why();
    game.seconds(0.5);
    c.setUp(game);
    std::optional<glm::vec2> at = middleOf(c.widget);
    ASSERT_TRUE(at.has_value()) << "no widget " << c.widget;
    if (c.at.x >= 0.0f)
        at = glm::vec2(c.at.x, static_cast<float>(platform::screen().height()) - c.at.y);
    else
        ASSERT_NE(platform::ui().hitTest(*at), nullptr) << c.widget << " catches no press";
    ASSERT_TRUE(game.tapAt(*at));
    game.frames(3);
    EXPECT_EQ(liftedKeys(game), 0) << "the press on " << c.widget << " also reached the board";
}

void nothing(GameHarness&) {}

void won(GameHarness& game) {
    Managers::GameManager::Existing()->LevelCompleted();
    game.frames(3);  // the panel is still growing in: its button already takes presses
}

void wonAndShown(GameHarness& game) {
    Managers::GameManager::Existing()->LevelCompleted();
    game.seconds(1.5);
}

void lost(GameHarness& game) {
    Managers::GameManager::Existing()->LevelFailed();
    game.seconds(1.5);
}

void settingsOpen(GameHarness& game) {
    ASSERT_TRUE(game.click("SettingsButton"));
    game.frames(1);
}

void askingToClear(GameHarness& game) {
    settingsOpen(game);
    ASSERT_TRUE(game.click("ClearSaveButton"));
    game.frames(1);
}

const Case kCases[] = {
    {"GetKeys", nothing, "GetKeyButton"},
    {"Merge", nothing, "MergeButton"},
    {"Settings", nothing, "SettingsButton"},
    {"NextLevelOnTheWinPanel", wonAndShown, "NextLevelButton"},
    // Where NEXT LEVEL grows in over slot 2, three frames after the panel shows.
    {"NextLevelGrowingIn", won, "NextLevelButton", {270.0f, 535.0f}},
    {"SettingsPanel", settingsOpen, "SettingsPanel"},
    {"ReloadOnTheLostPanel", lost, "ReloadLevelButton"},
    {"SoundSwitch", settingsOpen, "SoundToggle"},
    {"HapticsSwitch", settingsOpen, "HapticsToggle"},
    {"CloseSettings", settingsOpen, "CloseSettingsButton"},
    {"MoneyField", settingsOpen, "MoneyInputField"},
    {"SpeedSlider", settingsOpen, "GameSpeedSlider"},
    {"KeepTheSave", askingToClear, "KeepSaveButton"},
};

INSTANTIATE_TEST_SUITE_P(Widgets, OnePressOneReceiver, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& testCase) {
                             return std::string(testCase.param.name);
                         });

// An advert covers the game: a press made while it is up (in the window it closes the card)
// never reaches the board behind it.
TEST(OnePressOneReceiverAdvert, APressUnderAnAdvertLiftsNoSlot) {
    GameHarness game(GameHarness::afterTutorial());
    ASSERT_TRUE(game.state().is_object()) << game.why();
    engine::LocalAdvertsOptions o = game.engine().local().adverts().options();
    o.minSecondsBetween = 0.0;
    o.autoCloseSeconds = 0.0;
    game.engine().local().adverts().setOptions(o);
    platform::analytics().levelCompleted(99);
    ASSERT_TRUE(platform::adverts().isShowing());
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    game.frames(3);
    EXPECT_EQ(liftedKeys(game), 0);
    game.engine().local().adverts().close();
    ASSERT_FALSE(platform::adverts().isShowing());
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    EXPECT_GT(liftedKeys(game), 0) << "the board takes taps again once the card is closed";
}

}  // namespace
