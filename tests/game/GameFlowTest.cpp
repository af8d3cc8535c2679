/*
 * Ends levels by calling the game manager directly and moves on through the panels' buttons, then
 * checks that the interface, the loaded level, the analytics and the saved counters agree. Most
 * checks read the "flow" section of the state dump, which has to be fetched again after every
 * step. Panels are animated, so a test usually waits about a second before it looks or presses.
 * Tests of remote settings hold back the boot, write their files into the save folder and start
 * the game afterwards. The last test loads the game scene without any managers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FlowContentCopy.h"
#include "GameHarnessSupport.h"
#include "economy/CurrencyManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/UIManager.h"
#include "foundation/Keys.h"
#include "frontend/headless/GameHost.h"
#include "game/GameScenes.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "services/InterstitialHandler.h"
#include "support/GameHarness.h"
#include "support/TestEngine.h"
#include "ui/MoneyPanelView.h"

namespace {

using Kestrune::SaveManager::Keys;
using kktest::GameHarness;
using nlohmann::json;

// Returns a snapshot by value; a copy fetched before a click does not follow the game.
json flow(GameHarness& game) {
    return game.state()["flow"];
}

// Lists the level events in the order they were recorded, each as its type and level, such as
// "levelCompleted 1". Other event types are skipped, and an event without a level would read as 0.
std::vector<std::string> levelEvents(GameHarness& game) {
    std::vector<std::string> out;
    for (const auto& e : game.engine().local().analytics().events()) {
        const std::string type = e.value("type", "");
        if (type == "levelStarted" || type == "levelCompleted" || type == "levelFailed")
            out.push_back(type + " " + std::to_string(e.value("level", 0)));
    }
    return out;
}

// The dump is const here, so the panel must exist in it: a const lookup does not create a missing
// key.
bool shown(const json& f, const std::string& panel) {
    return f["panels"][panel]["shown"].get<bool>();
}

// Which of the four state-table panels are shown.
std::vector<std::string> shownPanels(const json& f) {
    // The result follows this fixed order, so expected lists must name GamePanel before
    // MoneyPanel.
    std::vector<std::string> out;
    for (const char* p : {"GamePanel", "MoneyPanel", "WinPanel", "LostPanel"})
        if (shown(f, p)) out.push_back(p);
    return out;
}

// Ends the level without playing the board. Existing() is null when there is no game manager, so
// win and lose need a booted game. Their unused parameter gives both the signature that the step
// table in TheLevelStateFollowsTheLevel stores.
void win(GameHarness&) {
    Managers::GameManager::Existing()->LevelCompleted();
}
void lose(GameHarness&) {
    Managers::GameManager::Existing()->LevelFailed();
}

TEST(GameFlow, AFreshStartShowsLevelOneThroughTheManagersScene) {
    GameHarness game(GameHarness::afterTutorial());
    const json f = flow(game);
    ASSERT_TRUE(f.is_object()) << game.why();
    EXPECT_EQ(game.state()["scene"]["buildIndex"], 2);
    EXPECT_EQ(f["gameState"], "Playing");
    EXPECT_EQ(f["mode"], "asset");
    EXPECT_EQ(f["levelText"], "Level 1");
    EXPECT_EQ(f["loadedLevel"], "Walnut");
    EXPECT_EQ(f["uiState"], "Init");
    EXPECT_EQ(levelEvents(game), std::vector<std::string>{"levelStarted 1"});
    EXPECT_EQ(shownPanels(f), (std::vector<std::string>{"GamePanel", "MoneyPanel"}));
    // The chosen level manager outlives the managers scene, the other one went with it.
    EXPECT_NE(platform::scenes().findObject("GameManager"), nullptr);
    EXPECT_NE(platform::scenes().findObject("LevelManagerSOMode"), nullptr);
    EXPECT_EQ(platform::scenes().findObject("LevelManagerSceneMode"), nullptr);
    EXPECT_NE(platform::scenes().findObject("Walnut"), nullptr);
}

TEST(GameFlow, WonAndLostShowExactlyTheirPanels) {
    GameHarness game(GameHarness::afterTutorial());
    win(game);
    game.seconds(1.0);
    json f = flow(game);
    EXPECT_EQ(f["uiState"], "Won");
    EXPECT_EQ(shownPanels(f), std::vector<std::string>{"WinPanel"});
    EXPECT_EQ(f["panels"]["WinPanel"]["phase"], "on");
    // The event list compared next must still hold a single completion.
    win(game);  // a second completion while finished does nothing
    EXPECT_EQ(levelEvents(game), (std::vector<std::string>{"levelStarted 1", "levelCompleted 1"}));

    ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
    game.seconds(1.0);
    f = flow(game);
    EXPECT_EQ(f["uiState"], "Init");
    EXPECT_EQ(f["previousUiState"], "Won");
    EXPECT_EQ(shownPanels(f), (std::vector<std::string>{"GamePanel", "MoneyPanel"}));
    // The panel must be inactive after its slide, not merely moved off the screen.
    EXPECT_FALSE(f["panels"]["WinPanel"]["active"].get<bool>());
    EXPECT_EQ(f["levelText"], "Level 2");
    EXPECT_EQ(f["loadedLevel"], "Meadow");

    lose(game);
    game.seconds(1.0);
    f = flow(game);
    EXPECT_EQ(shownPanels(f), std::vector<std::string>{"LostPanel"});
    EXPECT_EQ(f["lostText"], "LEVEL 2 FAILED!");
    EXPECT_EQ(levelEvents(game).back(), "levelFailed 2");
}

// The win panel shrinks in and slides out: every win must bring it back on screen, also one
// that comes while the panel is still sliding out.
TEST(GameFlow, EveryWinShowsTheWinPanelOnScreen) {
    GameHarness game(GameHarness::afterTutorial());
    // Looks the panel up afresh on each call and requires its whole rectangle to lie within the
    // 540 by 960 screen. Being flagged as shown is not enough, since a panel could be "on" and
    // still stand at the position its last slide-out left it in.
    const auto onScreen = [&](const char* when) {
        SCOPED_TRACE(when);
        const platform::SceneObject* panel = platform::scenes().findObject("WinPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(flow(game)["panels"]["WinPanel"]["phase"], "on");
        const platform::Rect r = panel->getComponent<platform::RectTransform>()->screenRect();
        EXPECT_GE(r.xMin(), 0.0f);
        EXPECT_GE(r.yMin(), 0.0f);
        EXPECT_LE(r.xMax(), 540.0f);
        EXPECT_LE(r.yMax(), 960.0f);
    };
    // Several rounds are needed because a position or scale left over from hiding the panel only
    // shows at the next win.
    for (const char* when : {"first win", "second win", "third win"}) {
        win(game);
        game.seconds(1.0);
        onScreen(when);
        ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
        game.seconds(1.0);
    }
    win(game);
    game.seconds(1.0);
    ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
    // Much shorter than the full second used in the rounds above, so the next win arrives while
    // the old slide is still running and has to take over from it.
    game.seconds(0.2);  // sliding out
    win(game);
    game.seconds(1.0);
    onScreen("a win during the slide-out");
}

// A level button acts once per showing of its panel: a double tap must not skip a level.
TEST(GameFlow, ALevelButtonPressedTwiceActsOnce) {
    GameHarness game(GameHarness::afterTutorial());
    win(game);
    game.seconds(1.0);
    ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
    // The results of the extra presses are ignored, as they may be refused. One comes at once and
    // one a frame later; if each acted, the counter would pass 1 and a level would be skipped.
    game.click("NextLevelButton");
    game.frames(1);
    game.click("NextLevelButton");
    game.seconds(1.0);
    json f = flow(game);
    EXPECT_EQ(f["levelCounter"], 1);
    EXPECT_EQ(f["levelText"], "Level 2");
    EXPECT_EQ(f["loadedLevel"], "Meadow");

    // On the lost panel both buttons share the one press: TRY AGAIN, then SKIP LEVEL.
    lose(game);
    game.seconds(1.0);
    ASSERT_TRUE(game.click("ReloadLevelButton")) << game.why();
    // The reload has already used up this showing's press. If this one acted too, the counter
    // would become 2 and the last event would be the start of level 3 instead of level 2 again.
    game.click("NextLevelButton");
    game.seconds(1.0);
    f = flow(game);
    EXPECT_EQ(f["levelCounter"], 1);
    EXPECT_EQ(f["loadedLevel"], "Meadow");
    EXPECT_EQ(levelEvents(game),
              (std::vector<std::string>{"levelStarted 1", "levelCompleted 1", "levelStarted 2",
                                        "levelFailed 2", "levelStarted 2"}));

    // The next showing takes a press again.
    win(game);
    game.seconds(1.0);
    ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
    game.seconds(1.0);
    EXPECT_EQ(flow(game)["levelText"], "Level 3");
}

// A confirmed CLEAR SAVE starts a fresh game at once: what the session shows afterwards is what
// it has, a first level and a first synthetic level, and it saves them from then on.
TEST(GameFlow, AfterAClearedSaveTheSessionShowsWhatItHas) {
    // Declared before the game, so it is destroyed after it and the folder lasts as long as the
    // game that reads from it.
    kktest::FlowContentCopy content;
    content.edit("interstitial", [](json& j) {
        // Without a grace time and with this short period, the synthetic level number gets past 0
        // within the waits below. Otherwise finding it at 0 after the erase would prove nothing.
        j["interstitialCallPeriod"] = 3;
        j["tutorialGraceSeconds"] = 0;
    });
    GameHarness::Options options = GameHarness::developerAfterTutorial();
    options.contentDir = content.path();
    GameHarness game(options);
    win(game);
    game.seconds(1.0);
    ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
    game.seconds(3.5);
    // Both counters must have moved before the save is cleared, so that the reset can be told from
    // a value that never changed.
    ASSERT_GE(game.state()["services"]["interstitial"]["levelNo"].get<int>(), 1);
    ASSERT_EQ(flow(game)["levelText"], "Level 2");
    ASSERT_TRUE(game.click("SettingsButton")) << game.why();
    ASSERT_TRUE(game.click("ClearSaveButton")) << game.why();
    ASSERT_TRUE(game.click("EraseSaveButton")) << game.why();
    game.frames(30);
    json f = flow(game);
    EXPECT_EQ(f["levelCounter"], 0);
    EXPECT_EQ(f["levelText"], "Level 1");
    EXPECT_EQ(game.state()["services"]["interstitial"]["levelNo"], 0);
    win(game);
    game.seconds(1.0);
    ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
    game.seconds(1.0);
    EXPECT_EQ(flow(game)["levelText"], "Level 2");
    // Leaving and relaunching shows that saving works again after the erase: the one level won
    // since then must come back as Level 2.
    game.quit();
    ASSERT_TRUE(game.relaunch()) << game.why();
    EXPECT_EQ(flow(game)["levelText"], "Level 2") << "the fresh game's progress was not saved";
}

// Every level switched off: the load fails with its error, and no level start is reported or
// shown; the board still plays.
TEST(GameFlow, WithNoLevelInPlayNoLevelStartIsReported) {
    GameHarness::Options options = GameHarness::afterTutorial();
    // The settings file has to lie in the save folder before the boot, which is when it is read.
    options.boot = false;
    GameHarness game(options);
    json off = json::array();
    // Level numbers in the records start at 1, so 1 to 5 covers the five levels of the content.
    for (int n = 1; n <= 5; ++n) off.push_back({{"levelNumber", n}, {"isEnabled", false}});
    std::ofstream(game.saveDir() / "remote_config.json")
        << json{{"level_config", {{"levelConfigs", off}, {"levelToLoopFrom", 1}}}}.dump();
    ASSERT_TRUE(game.boot()) << game.why();
    game.seconds(0.5);
    EXPECT_TRUE(
        game.engine().local().log().contains(platform::LogLevel::Error, "No level is in play"));
    EXPECT_TRUE(levelEvents(game).empty()) << json(levelEvents(game)).dump();
    EXPECT_EQ(flow(game)["levelText"], "");
    // Nor can a level that never started be completed or failed.
    win(game);
    // Both endings are tried in turn; neither may report an event, leave the Init state or raise
    // the counter.
    lose(game);
    game.seconds(1.0);
    EXPECT_TRUE(levelEvents(game).empty()) << json(levelEvents(game)).dump();
    EXPECT_EQ(flow(game)["uiState"], "Init");
    EXPECT_EQ(flow(game)["levelCounter"], 0);
    EXPECT_TRUE(game.tap("KeySlot_0")) << game.why();
    // A positive selection shows that the tap picked keys up, so the board does not depend on a
    // loaded level.
    EXPECT_EQ(game.game()["slots"][0]["selected"].get<int>() > 0, true);
}

// Hand-edited counters outside their range are repaired with a warning, and the level number
// never wraps.
TEST(GameFlow, SavedCountersOutsideTheirRangeAreRepaired) {
    struct Case {
        int saved;
        const char* warning;
        const char* shown;
    };
    // The shown number is the counter plus one: the cap of 1000000000 gives Level 1000000001,
    // which still fits an int, while 2147483647 plus one would overflow. The smallest int is
    // written as -2147483647 - 1 because 2147483648 does not fit an int, so negating it would not
    // give an int literal.
    const Case cases[] = {
        {2147483647,
         "LevelManager: the saved \"playedLevelCount\" 2147483647 is outside 0 to 1000000000; it "
         "is set to 1000000000",
         "Level 1000000001"},
        {-2147483647 - 1,
         "LevelManager: the saved \"playedLevelCount\" -2147483648 is outside 0 to 1000000000; "
         "it is set to 0",
         "Level 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        GameHarness game(GameHarness::afterTutorial());
        // All three counters get the same bad value in the store; the relaunch loads them, and
        // each must log a warning of its own.
        platform::saveStore().saveInt(Keys::PLAYED_LEVEL_COUNT, c.saved);
        platform::saveStore().saveInt(Keys::CURRENT_LEVEL, c.saved);
        platform::saveStore().saveInt(Keys::INTER_LEVEL_NO, c.saved);
        ASSERT_TRUE(game.relaunch()) << game.why();
        EXPECT_TRUE(game.engine().local().log().contains(platform::LogLevel::Warning, c.warning));
        EXPECT_TRUE(game.engine().local().log().contains(platform::LogLevel::Warning,
                                                         "the saved \"currentLevel\""));
        EXPECT_TRUE(game.engine().local().log().contains(platform::LogLevel::Warning,
                                                         "the saved \"interLevelNo\""));
        EXPECT_EQ(flow(game)["levelText"], c.shown);
        // Goes one level past the repaired value, since an unbounded increment from the cap's side
        // would only show after a further step.
        win(game);
        game.seconds(1.0);
        ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
        game.seconds(1.0);
        // A number that wrapped round would be negative and put a minus sign into the event text.
        for (const std::string& e : levelEvents(game))
            EXPECT_EQ(e.find('-'), std::string::npos) << e;
        EXPECT_GE(flow(game)["levelNumber"].get<int>(), 1);
        EXPECT_GE(flow(game)["levelCounter"].get<int>(), 0);
    }
}

TEST(GameFlow, TheMoneyPanelShowsWhatWasEarnedWhileItWasHidden) {
    GameHarness game(GameHarness::afterTutorial());
    win(game);
    // The win hides the money panel, so the earning below happens while its label cannot be seen.
    game.seconds(1.0);
    using namespace CurrencySystem;
    CurrencyManager& currencies = CurrencyManager::I();
    currencies.IncreaseAmount(
        *currencies.GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar,
                                  HardCurrencyType::Null),
        123.0f);
    // The full balance is read back, as the player may have had money before the 123 were added.
    const float balance =
        currencies.GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
    ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
    // Only two frames pass, so the label must be right as the panel comes back and cannot rely on
    // a later change of balance.
    game.frames(2);
    const platform::SceneObject* text = platform::scenes().findObject("DollarText");
    ASSERT_NE(text, nullptr);
    // The expected text is built by the panel's own formatter, which keeps the check independent
    // of how amounts are written.
    EXPECT_EQ(text->getComponent<platform::Label>()->text(),
              MoneyPanelView::BalanceText("", balance));
}

TEST(GameFlow, AFreshStartGoesThroughBuildIndicesZeroOneTwo) {
    GameHarness::Options options = GameHarness::afterTutorial();
    // The harness is not booted here and only lends its save folder. A host is run by hand
    // instead, so that the scene can be looked at after every single frame.
    options.boot = false;
    GameHarness game(options);
    LaunchOptions lo;
    lo.headless = true;
    lo.saveDir = game.saveDir();
    lo.contentDir = KK_SOURCE_CONTENT_DIR;
    lo.quiet = true;
    GameHost host(lo, registerGameScenes);
    ASSERT_TRUE(host.boot());
    // The scene right after the boot is the first entry; the loop then adds an index only when it
    // changes, so 0, 0, 1, 2, 2 is recorded as 0, 1, 2.
    std::vector<int> indices{platform::scenes().activeSceneBuildIndex()};
    for (int i = 0; i < 10; ++i) {
        host.frame();
        if (indices.back() != platform::scenes().activeSceneBuildIndex())
            indices.push_back(platform::scenes().activeSceneBuildIndex());
    }
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
}

// A run's --remote-config file wins over the save folder's, key by key.
TEST(GameFlow, TheRunsRemoteConfigFileWinsOverTheSaveFolders) {
    GameHarness::Options options = GameHarness::afterTutorial();
    options.boot = false;
    GameHarness game(options);
    // The two files overlap in "levelConfigs" alone. This one switches off level 2 and also sets a
    // popup level, which the run's file does not mention.
    std::ofstream(game.saveDir() / "remote_config.json")
        << R"({"level_config": {"levelConfigs": [{"levelNumber": 2, "isEnabled": false}]},
               "popup_config": {"rateUsPopupLevel": 9}})";
    kktest::TempDir runDir;
    std::ofstream(runDir / "run.json")
        << R"({"level_config": {"levelConfigs": [{"levelNumber": 1, "isEnabled": false}]}})";
    LaunchOptions lo;
    lo.headless = true;
    lo.saveDir = game.saveDir();
    lo.contentDir = KK_SOURCE_CONTENT_DIR;
    lo.quiet = true;
    lo.remoteConfig = runDir / "run.json";
    GameHost host(lo, registerGameScenes);
    ASSERT_TRUE(host.boot());
    host.frames(5);
    const json services = platform::stateSections().collect()["services"];
    // The run's list replaces the save folder's as a whole: the record for level 2 is gone, not
    // merged in next to the one for level 1.
    EXPECT_EQ(services["remote"]["levelConfig"]["levelConfigs"],
              json::parse(R"([{"levelNumber": 1, "isEnabled": false}])"));
    EXPECT_EQ(services["remote"]["levelConfig"]["levelToLoopFrom"], 1);  // the designer's
    // Only the save folder's file sets this key, so its value must survive although the other file
    // is in use.
    EXPECT_EQ(services["remote"]["popupOptions"]["rateUsPopupLevel"], 9);
}

// A press on a panel's button goes through the UI's own hit test: neither the panel's
// background nor its title takes it.
TEST(GameFlow, ThePanelsButtonsTakePressesThroughThePanel) {
    GameHarness game(GameHarness::afterTutorial());
    win(game);
    // The panel must have come to rest first, because its button's position is read once and then
    // tapped.
    game.seconds(1.0);
    const platform::SceneObject* next = platform::scenes().findObject("NextLevelButton");
    ASSERT_NE(next, nullptr);
    // The tap is given as a point on the screen, not as an object's name, so whatever the hit test
    // finds there receives it.
    ASSERT_TRUE(game.tapAt(next->getComponent<platform::RectTransform>()->screenRect().center()));
    game.seconds(1.0);
    EXPECT_EQ(flow(game)["levelText"], "Level 2");
}

// One interstitial handler per launch: a second one removes itself instead of doubling reports.
TEST(GameFlow, ASecondInterstitialHandlerRemovesItself) {
    GameHarness game(GameHarness::afterTutorial());
    // Added under a different object name, which lets the last check tell the launch's own handler
    // from this one.
    platform::scenes().createObject("Extra")->addComponent<Kestrune::Ads::InterstitialHandler>();
    // Gives the new component time to start and its removal time to take effect before the
    // handlers are counted.
    game.frames(2);
    EXPECT_EQ(platform::scenes().findObjectsOfType<Kestrune::Ads::InterstitialHandler>().size(),
              1u);
    EXPECT_NE(platform::scenes().findObject("InterstitialHandler"), nullptr);
}

// The loss counts as played but not as completed: level 2 starts, and no "levelCompleted 1"
// appears between the two starts.
TEST(GameFlow, NextLevelAfterALossSkipsTheFailedLevel) {
    GameHarness game(GameHarness::afterTutorial());
    lose(game);
    game.seconds(1.0);
    ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
    game.seconds(1.0);
    const json f = flow(game);
    EXPECT_EQ(f["levelText"], "Level 2");
    EXPECT_EQ(f["loadedLevel"], "Meadow");
    EXPECT_EQ(levelEvents(game),
              (std::vector<std::string>{"levelStarted 1", "levelFailed 1", "levelStarted 2"}));
}

// The level's own state follows its life: started when it loads, won or lost when it ends, and
// started again by NEXT LEVEL or a reload.
TEST(GameFlow, TheLevelStateFollowsTheLevel) {
    GameHarness game(GameHarness::afterTutorial());
    EXPECT_EQ(flow(game)["levelState"], "Started");
    // One step either ends the level through `act` or presses `button`; the other of the two is
    // null.
    struct Step {
        void (*act)(GameHarness&);
        const char* button;  // pressed after the act, or null
        const char* levelState;
    };
    // The steps run on one game and build on each other: a button is only there after the win or
    // loss before it, and a level can only be lost once the next one has started.
    for (const Step& s :
         {Step{win, nullptr, "Won"}, Step{nullptr, "NextLevelButton", "Started"},
          Step{lose, nullptr, "Lost"}, Step{nullptr, "ReloadLevelButton", "Started"}}) {
        if (s.act) s.act(game);
        game.seconds(1.0);
        if (s.button) {
            ASSERT_TRUE(game.click(s.button)) << game.why();
            game.seconds(1.0);
        }
        EXPECT_EQ(flow(game)["levelState"], std::string(s.levelState))
            << (s.button ? s.button : "after the level ended");
    }
}

TEST(GameFlow, ReloadPlaysTheSameLevelAndKeepsTheBoardExactly) {
    GameHarness game(GameHarness::afterTutorial());
    // Enough money for the slot bought below; the relaunch makes the game load the balance.
    kktest::writeDollars(500.0f);
    ASSERT_TRUE(game.relaunch()) << game.why();
    // A move and a bought slot since the last pause: nothing of it may be lost by the reload.
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    ASSERT_TRUE(game.tap("KeySlot_3")) << game.why();
    game.seconds(1.0);
    ASSERT_TRUE(game.tap("KeySlot_4")) << game.why();  // buys the first locked slot
    game.seconds(1.0);
    // Taken after the purchase and before the loss, so it holds exactly what the reload has to
    // bring back.
    const json before = kktest::persistent(game.game());
    ASSERT_TRUE(before["slots"][4]["unlocked"].get<bool>());

    lose(game);
    game.seconds(1.0);
    ASSERT_TRUE(game.click("ReloadLevelButton")) << game.why();
    // A few frames are enough for the scene to be loaded again; the longer wait after the check
    // lets the board settle before it is compared.
    game.frames(3);
    EXPECT_EQ(game.state()["scene"]["buildIndex"], 2);
    game.seconds(0.5);
    EXPECT_EQ(kktest::persistent(game.game()), before);
    const json f = flow(game);
    EXPECT_EQ(f["levelText"], "Level 1");
    EXPECT_EQ(f["loadedLevel"], "Walnut");
    // A reload does not count as progress, although it does report a second start of level 1.
    EXPECT_EQ(f["levelCounter"], 0);
    EXPECT_EQ(levelEvents(game),
              (std::vector<std::string>{"levelStarted 1", "levelFailed 1", "levelStarted 1"}));
}

TEST(GameFlow, TheCountersSurviveARelaunch) {
    GameHarness game(GameHarness::afterTutorial());
    for (int i = 0; i < 2; ++i) {
        win(game);
        game.seconds(1.0);
        ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
        game.seconds(1.0);
    }
    // The default of -1 makes a key that was never saved fail the check instead of passing for a
    // count.
    EXPECT_EQ(platform::saveStore().loadInt(Keys::PLAYED_LEVEL_COUNT, -1), 2);
    ASSERT_TRUE(game.relaunch()) << game.why();
    const json f = flow(game);
    EXPECT_EQ(f["levelText"], "Level 3");
    EXPECT_EQ(f["loadedLevel"], "Harbour");
    // The list holds events of the new launch only; the starts and completions from before the
    // relaunch are not in it.
    EXPECT_EQ(levelEvents(game), std::vector<std::string>{"levelStarted 3"});
}

// Remote records given the way a tester gives them for one player: the save folder's file.
TEST(GameFlow, RemoteRecordsSwitchLevelsOffAndMoveTheLoopStart) {
    GameHarness::Options options = GameHarness::afterTutorial();
    options.boot = false;
    GameHarness game(options);
    std::ofstream(game.saveDir() / "remote_config.json")
        << R"({"level_config": {"levelConfigs": [{"levelNumber": 1, "isEnabled": false},
                                                 {"levelNumber": 3, "isEnabled": false}],
                                "levelToLoopFrom": 4},
               "popup_config": "{\"rateUsPopupLevel\": \"seven\"}"})";
    ASSERT_TRUE(game.boot()) << game.why();
    // The record that does not parse is named, and the others are still read.
    bool named = false;
    // Kept in a variable because the loop below refers into it; looping over game.state()["log"]
    // directly would leave the range pointing into a destroyed temporary before C++23.
    const json state = game.state();
    for (const auto& line : state["log"])
        named = named || line["text"].get<std::string>().find(
                             "\"popup_config\" could not be read") != std::string::npos;
    EXPECT_TRUE(named);
    json f = flow(game);
    EXPECT_EQ(f["levelCount"], 3);
    // Records use numbers from 1, the lists use indices from 0. Switching off numbers 1 and 3 of
    // five levels leaves 2, 4 and 5, which are the indices 1, 3 and 4.
    EXPECT_EQ(f["levelIndexesToUse"], json({1, 3, 4}));
    // The loop starts at number 4, index 3, so level index 1 is played once and never again.
    EXPECT_EQ(f["levelIndexesToUseAfterLoop"], json({3, 4}));
    EXPECT_EQ(f["loadedLevel"], "Meadow");
    // The first pass plays indices 1, 3 and 4, then the loop repeats 3 and 4. The check starts at
    // the second entry, since Meadow is already loaded by the boot.
    const std::vector<std::string> loaded{"Meadow", "Ember", "Frost", "Ember", "Frost"};
    for (size_t i = 1; i < loaded.size(); ++i) {
        win(game);
        game.seconds(1.0);
        ASSERT_TRUE(game.click("NextLevelButton")) << game.why();
        game.seconds(0.5);
        EXPECT_EQ(flow(game)["loadedLevel"], loaded[i]) << "level " << i + 1;
    }
    // The shown number counts the levels played and not their place in the list: after four wins
    // it is 5, while Frost is on its second turn.
    EXPECT_EQ(flow(game)["levelText"], "Level 5");
}

}  // namespace

namespace {

// The game scene played without the managers scene (as a designer opens it on its own): nothing
// brings a game manager into being, which would load the scene again and again.
TEST(GameFlowWithoutManagers, TheGameSceneOnItsOwnStaysAndShowsLevelOne) {
    kktest::TestEngine app;
    // The scenes must be registered before one can be loaded by its index. Loading 2 directly
    // leaves out scenes 0 and 1, through which a normal start passes.
    registerGameScenes(app->scenes());
    app.loadScene(2);
    // Enough frames for a repeated scene load to show itself as a changed scene or a game manager
    // that has appeared.
    app->runFrames(30);
    EXPECT_EQ(platform::scenes().activeSceneBuildIndex(), 2);
    // Existing() only looks and creates nothing, so the check itself cannot bring a manager into
    // being.
    EXPECT_EQ(Managers::GameManager::Existing(), nullptr);
    EXPECT_EQ(Managers::LevelManager::Existing(), nullptr);
    const platform::SceneObject* label = platform::scenes().findObject("LevelText");
    ASSERT_NE(label, nullptr);
    // Nothing has filled the label yet, as no level manager has started a level.
    EXPECT_EQ(label->getComponent<platform::Label>()->text(), "");
    // Called by hand, this must cope with the missing level manager and fall back to the first
    // level.
    Managers::UIManager::I().SetLevelNumberFromLevelData();
    EXPECT_EQ(label->getComponent<platform::Label>()->text(), "Level 1");
}

}  // namespace
