#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "GameHarnessSupport.h"
#include "economy/KeyGenerator.h"
#include "onboarding/OnboardingManager.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "support/GameHarness.h"
#include "ui/GamePanelView.h"
#include "ui/ViewManager.h"

namespace {

using kktest::GameHarness;

// The real game scene with a board of `free` free blanks in the open slots (the designer's
// open slots first, then the locked ones; every slot open when `allBought`).
class GamePanelViewTest : public ::testing::Test {
  protected:
    void boardWithFreeBlanks(int free, bool allBought = false) {
        ASSERT_TRUE(game.game().is_object()) << game.why();
        const nlohmann::json g = game.game();
        int open = 0, locked = 0;
        for (const auto& s : g["slots"]) (s["unlocked"].get<bool>() ? open : locked)++;
        if (allBought) open += std::exchange(locked, 0);
        std::vector<KeySlotData> slots;
        for (int i = 0; i < open; ++i) {
            const int room = std::min(free, 9);
            free -= room;
            slots.push_back(kktest::mixed(10 - room));
        }
        for (int i = 0; i < locked; ++i) slots.push_back(kktest::locked());
        kktest::writeBoard(slots);
        ASSERT_TRUE(game.relaunch()) << game.why();
    }
    GamePanelView& panel() {
        return *Kestrune::UIViewManager::ViewManager::I().GetView<GamePanelView>();
    }
    bool getKeyOn() { return panel().getKeyButton->interactable(); }
    bool shuffleShown() { return panel().shuffleButton->object().activeSelf(); }
    void setButtons(bool getKey, bool shuffle) {
        panel().getKeyButton->setInteractable(getKey);
        panel().shuffleButton->object().setActive(shuffle);
    }

    GameHarness game{GameHarness::afterTutorial()};
};

TEST_F(GamePanelViewTest, ButtonsFollowTheFreeBlanks) {
    // The before values are chosen to differ from the expected result where a change is due, so a
    // check that did nothing would fail.
    struct Case {
        int free;
        bool getKeyBefore, shuffleBefore;
        bool getKeyAfter, shuffleAfter;
    };
    const Case cases[] = {
        {5, false, true, true, false},  // five free blanks: get key comes back, shuffle goes
        {4, true, false, false, true},  // four: get key off, shuffle shown
        {0, true, false, false, true},
        {9, true, true, true, true},  // already interactable: the shuffle button keeps its state
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        boardWithFreeBlanks(c.free);
        ASSERT_EQ(kktest::freeBlanks(game.game()), c.free);
        setButtons(c.getKeyBefore, c.shuffleBefore);
        panel().CheckGetKeyButtonInteractableCondition();
        EXPECT_EQ(getKeyOn(), c.getKeyAfter);
        EXPECT_EQ(shuffleShown(), c.shuffleAfter);
        EXPECT_EQ(game.game()["getKeyInteractable"], c.getKeyAfter);
        EXPECT_EQ(game.game()["shuffleShown"], c.shuffleAfter);
    }
}

TEST_F(GamePanelViewTest, ALoadedBoardShowsItsButtonsFromTheFirstFrame) {
    struct Case {
        int free;
        bool allBought;
        bool getKey, shuffle;
    };
    const Case cases[] = {
        // Every slot bought and full: nothing to deal into, SHUFFLE in the get-key button's place.
        {0, true, false, true},   {4, true, false, true}, {5, true, true, false},
        {0, true, false, true},   // again after a board that offered GET KEYS
        {0, false, false, true},  // with locked slots left
        {30, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.free) + (c.allBought ? " free, all bought" : " free"));
        boardWithFreeBlanks(c.free, c.allBought);  // relaunched on it: its first frame, no action
        const nlohmann::json g = game.game();
        ASSERT_EQ(kktest::freeBlanks(g), c.free);
        EXPECT_EQ(g["getKeyInteractable"], c.getKey);
        EXPECT_EQ(g["shuffleShown"], c.shuffle);
        if (!c.getKey) {
            EXPECT_FALSE(game.click("GetKeyButton"));
            game.seconds(1.0);
            EXPECT_EQ(kktest::freeBlanks(game.game()), c.free) << "a press dealt keys";
        }
    }
}

TEST_F(GamePanelViewTest, WhileTheTutorialRunsTheButtonsAreLeftAlone) {
    boardWithFreeBlanks(2);
    // Set after the relaunch, which reads the saved flag. With two free blanks the check would
    // otherwise switch get key off and show shuffle.
    OnboardingManager::I().isOnboardCompleted = false;
    setButtons(true, false);
    panel().CheckGetKeyButtonInteractableCondition();
    EXPECT_TRUE(getKeyOn());
    EXPECT_FALSE(shuffleShown());
}

TEST_F(GamePanelViewTest, FillingTheBoardWithGetKeyBringsUpTheShuffleButton) {
    boardWithFreeBlanks(12);
    // The limit of ten presses ends the loop even if the button never goes off.
    for (int press = 0; press < 10 && game.game()["getKeyInteractable"].get<bool>(); ++press) {
        ASSERT_TRUE(game.click("GetKeyButton")) << game.why();
        game.seconds(1.5);
    }
    const auto g = game.game();
    EXPECT_LE(kktest::freeBlanks(g), 4);
    EXPECT_FALSE(g["getKeyInteractable"].get<bool>());
    EXPECT_TRUE(g["shuffleShown"].get<bool>());
    EXPECT_TRUE(game.click("ShuffleButton")) << game.why();  // shown in the get-key button's place
}

TEST(OnboardingFlag, AFreshGameKeepsTheGetKeyButtonToTheTutorialUntilItsEnd) {
    GameHarness game;
    ASSERT_FALSE(OnboardingManager::I().isOnboardCompleted);
    EXPECT_FALSE(game.game()["getKeyInteractable"].get<bool>());
    EXPECT_FALSE(game.click("GetKeyButton"));
    // A finished tutorial is saved and never shows again; the panel then decides the button.
    OnboardingManager::I().isOnboardCompleted = true;
    OnboardingManager::I().SaveOnboardCompleted();
    ASSERT_TRUE(game.relaunch());
    EXPECT_TRUE(OnboardingManager::I().isOnboardCompleted);
    EXPECT_TRUE(platform::saveStore().loadBool("isOnboardCompleted", false));
}

}  // namespace
