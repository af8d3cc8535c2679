// The first-play tutorial in the real game, played through the headless harness: the shipped
// fresh game against every step, a new player who only follows the pointers, relaunches at
// every step, and the cases where a player or a save strays from the path.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameHarnessSupport.h"
#include "TutorialTestSupport.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/KeyGenerator.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace {

using kktest::GameHarness;
using kktest::tutorialStep;
using nlohmann::json;
using V = std::vector<int>;

using kktest::dollars;
using kktest::keysOf;
bool logged(GameHarness& game, platform::LogLevel level, const std::string& text) {
    return game.engine().local().log().contains(level, text);
}

// Runs frames until the tutorial leaves `step` (at most `seconds`).
void waitPastStep(GameHarness& game, int step, double seconds = 5.0) {
    for (int f = 0; f < static_cast<int>(seconds * 60) && tutorialStep() == step; ++f)
        game.frames(1);
    game.frames(1);
}

// Runs frames until the board rests (at most `seconds`).
void settle(GameHarness& game, double seconds = 5.0) {
    for (int f = 0; f < static_cast<int>(seconds * 60) && !kktest::boardAtRest(game.game()); ++f)
        game.frames(1);
}

int lockPrice(int slot) {
    platform::SceneObject* object =
        platform::scenes().findObject("KeySlotLock_" + std::to_string(slot));
    const KeySlotLock* lock = object ? object->getComponent<KeySlotLock>() : nullptr;
    return lock ? lock->unlockPrice : -1;
}

int numberOfKind(int kind) {
    return KeyGenerator::I().allKeyDataList.at(static_cast<size_t>(kind))->keyNumber;
}

// What each step asks of the player, by name: the taps (objects) or a button to press.
struct StepMoves {
    int step;
    std::vector<std::string> taps;
    std::string press;
    int watched = -1;  // a merge step's slot
};

const std::vector<StepMoves> kPath = {
    {1, {"KeySlot_0", "KeySlot_1"}, ""},
    {2, {"KeySlot_2", "KeySlot_1"}, ""},
    {3, {}, "MergeButton", 1},
    {4, {"KeySlot_0", "KeySlot_1"}, ""},
    {5, {"KeySlot_2", "KeySlot_1"}, ""},
    {6, {}, "MergeButton", 1},
    {7, {"KeySlot_1", "KeySlot_2"}, ""},
    {8, {"KeySlot_3", "KeySlot_2"}, ""},
    {9, {}, "MergeButton", 2},
    {10, {}, ""},  // watches the same slot as step 9: its two keys end it at once
    {11, {"KeySlot_2", "Box"}, ""},
    {12, {"KeySlot_4"}, ""},
    {13, {}, "GetKeyButton"},
};

// The shipped content must let every step finish through the step's own moves only; a content
// change that breaks the tutorial fails here.
TEST(TutorialContent, TheFreshGameLetsEveryStepFinishThroughItsOwnMovesOnly) {
    GameHarness game;
    ASSERT_TRUE(game.game().is_object()) << game.why();
    game.seconds(1.0);
    const json firstBox = game.game()["box"];
    ASSERT_TRUE(firstBox.is_object());
    const std::size_t firstBoxLocks = firstBox["locks"].size();
    EXPECT_GE(firstBoxLocks, 5u);
    EXPECT_LE(firstBoxLocks, 6u);
    // Step 1 completes while keys are still lifted: slot 0's run passes slot 1 through six.
    {
        const json g = game.game();
        const V from = keysOf(g, 0), to = keysOf(g, 1);
        ASSERT_FALSE(from.empty());
        const int run = static_cast<int>(std::count(from.begin(), from.end(), from.back()));
        EXPECT_LT(to.size(), 6u);
        EXPECT_GT(static_cast<int>(to.size()) + run, 6)
            << "the sixth key would be the last one moved";
    }

    for (const StepMoves& s : kPath) {
        SCOPED_TRACE("step " + std::to_string(s.step));
        ASSERT_EQ(tutorialStep(), s.step);
        if (s.step != 10) {
            game.seconds(1.0);  // nothing done: the goal is not already met
            ASSERT_EQ(tutorialStep(), s.step) << "the step ended without its own moves";
        }
        const json g = game.game();
        if (s.step == 12) {
            ASSERT_GT(lockPrice(4), 0);
            EXPECT_GE(dollars(g), static_cast<float>(lockPrice(4)))
                << "the first lock is not affordable yet";
            EXPECT_FALSE(g["getKeyInteractable"].get<bool>());
        }
        if (s.step == 13) {
            EXPECT_EQ(kktest::totalKeys(g), 0)
                << "the board is not empty: the step would end at once";
        }
        if (s.step == 11) {
            // The two keys of step 9's merge are what the first box asks for twice.
            const V made = keysOf(g, 2);
            ASSERT_EQ(made.size(), 2u);
            const V locks = firstBox["locks"].get<V>();
            EXPECT_EQ(std::count(locks.begin(), locks.end(), numberOfKind(made[0])), 2);
        }
        for (const std::string& name : s.taps) {
            ASSERT_TRUE(game.tap(name)) << game.why();
            game.frames(10);
        }
        if (!s.press.empty()) {
            ASSERT_TRUE(game.click(s.press)) << game.why();
        }
        waitPastStep(game, s.step);
        if (s.watched >= 0) {
            EXPECT_EQ(keysOf(game.game(), s.watched).size(), 2u) << "a merge leaves two keys";
        }
        if (s.step == 1) {
            settle(game);
            EXPECT_GT(keysOf(game.game(), 1).size(), 6u);
        }
        if (s.step < 13) {
            EXPECT_EQ(tutorialStep(), s.step + 1);
        }
    }
    const json o = kktest::onboardingSection();
    EXPECT_TRUE(o["completed"].get<bool>());
    EXPECT_FALSE(o["panelShown"].get<bool>());
    for (int n = 1; n <= 13; ++n) {
        EXPECT_TRUE(platform::saveStore().keyExists("Completed_Step_" + std::to_string(n))) << n;
    }
    EXPECT_TRUE(platform::saveStore().loadBool("isOnboardCompleted", false));
}

// A new player knows nothing of the steps: they tap where a pointer stands, or press the
// button under it, and nothing else.
TEST(TutorialNewPlayer, FinishesAllFourteenStepsByThePointersAlone) {
    GameHarness game;
    ASSERT_TRUE(game.game().is_object()) << game.why();
    json o = kktest::onboardingSection();
    EXPECT_TRUE(o["panelShown"].get<bool>());
    EXPECT_FALSE(game.game()["getKeyInteractable"].get<bool>());
    EXPECT_FALSE(platform::saveStore().keyExists("Completed_Step_1"));

    // The pointers never stand between the finger and what it taps.
    bool pointerCaughtAPress = false;
    const int actions = kktest::playByPointers(game, 40, [&] {
        const json now = kktest::onboardingSection();
        glm::vec2 at;
        for (const char* p : {"slot", "box"})
            if (kktest::pointerShownAt(now, p, at) && platform::ui().hitTest(at))
                pointerCaughtAPress = true;
        return now["completed"].get<bool>();
    });
    ASSERT_LE(actions, 40) << "still at step " << tutorialStep();
    EXPECT_FALSE(pointerCaughtAPress);
    o = kktest::onboardingSection();
    EXPECT_FALSE(o["panelShown"].get<bool>());
    for (const auto& s : o["slots"]) {
        EXPECT_TRUE(s["acceptsTaps"].get<bool>()) << s.dump();
    }
    EXPECT_TRUE(o["boxAcceptsTaps"].get<bool>());

    // The game plays on; a relaunch never shows the tutorial again.
    settle(game);
    EXPECT_TRUE(game.game()["getKeyInteractable"].get<bool>());
    game.quit();
    ASSERT_TRUE(game.relaunch()) << game.why();
    o = kktest::onboardingSection();
    EXPECT_TRUE(o["completed"].get<bool>());
    EXPECT_EQ(o["step"], 0);
    EXPECT_FALSE(o["panelShown"].get<bool>());
    EXPECT_FALSE(logged(game, platform::LogLevel::Log, "First"));
}

const char* const kStepLogs[] = {
    "First", "Second",   "Third",   "FOURTH STEP", "FIVE STEP",  "Six",         "Seven",
    "Eight", "NineStep", "TenStep", "ElevenStep",  "TwelveStep", "ThirteenStep"};

// The app killed at every step (no pause, no quit) comes back at that step, set up as it was.
TEST(TutorialRelaunch, AKillAtEveryStepResumesThatStep) {
    GameHarness game;
    for (int step = 1; step <= 13; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_LE(kktest::playByPointers(game, 10, [&] { return tutorialStep() >= step; }), 10);
        settle(game);
        game.frames(2);
        if (tutorialStep() != step) continue;  // step 10 ends in its first frame
        ASSERT_TRUE(game.relaunch()) << game.why();
        game.frames(static_cast<int>(step));  // the finished steps hand over one per frame
        const json o = kktest::onboardingSection();
        EXPECT_EQ(o["step"], step);
        EXPECT_TRUE(logged(game, platform::LogLevel::Log, kStepLogs[step - 1]));
        EXPECT_EQ(o["boxAcceptsTaps"].get<bool>(), step >= 11) << "the box before step 11";
        EXPECT_FALSE(logged(game, platform::LogLevel::Warning, "cannot go on"));
    }
    ASSERT_LE(kktest::playByPointers(
                  game, 10, [] { return kktest::onboardingSection()["completed"].get<bool>(); }),
              10);
}

// Only the pointed object takes taps in a step, the slot locks included: from step 7 on the
// balance covers slot 4's price, yet its lock is bought only when step 12 points at it.
TEST(TutorialTaps, TheLockedSlotIsBoughtOnlyWhenThePointerShowsIt) {
    GameHarness game;
    for (int step = 7; step <= 11; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_LE(kktest::playByPointers(game, 10, [&] { return tutorialStep() >= step; }), 10);
        if (tutorialStep() != step) continue;  // step 10 ends in its first frame
        settle(game);
        const json before = game.game()["balances"];
        ASSERT_TRUE(game.tap("KeySlot_4")) << game.why();
        settle(game);
        EXPECT_FALSE(game.game()["slots"][4]["unlocked"].get<bool>());
        EXPECT_EQ(game.game()["balances"], before);
    }
    ASSERT_LE(kktest::playByPointers(game, 10, [&] { return tutorialStep() >= 12; }), 10);
    settle(game);
    EXPECT_EQ(tutorialStep(), 12) << "step 12 passed without its pointer being shown";
    EXPECT_EQ(kktest::onboardingSection()["slotPointerOver"], "KeySlot_4");
    ASSERT_TRUE(game.tap("KeySlot_4")) << game.why();
    settle(game);
    EXPECT_TRUE(game.game()["slots"][4]["unlocked"].get<bool>());
}

// Whenever the board rests during the tutorial, a pointer shows what to do next: never a
// frame of waiting with nothing on screen (step 11 once hid its box pointer while it waited
// out its check).
TEST(TutorialTaps, ARestingBoardAlwaysHasAPointer) {
    GameHarness game;
    int bareFrames = 0;
    int firstBareStep = 0;
    EXPECT_LE(kktest::playByPointers(game, 40,
                                     [&] {
                                         const json o = kktest::onboardingSection();
                                         if (o.value("completed", false)) return true;
                                         bool shown = false;
                                         for (const auto& p : o["pointers"])
                                             shown = shown || p.value("active", false);
                                         if (!shown && kktest::boardAtRest(game.game())) {
                                             ++bareFrames;
                                             if (!firstBareStep) firstBareStep = o["step"];
                                         }
                                         return false;
                                     }),
              40);
    EXPECT_EQ(bareFrames, 0) << "first at step " << firstBareStep;
}

// A player tapping at once after a relaunch finds the resumed step already set up: a move it
// forbids, made before the finished steps had handed over, would leave a board that step can
// never finish, its pointer waiting for ever.
TEST(TutorialRelaunch, TapsInTheFirstFrameOfARelaunchMeetTheResumedStep) {
    struct Case {
        int step;
        std::string from, to;  // a move the step forbids
    };
    for (const Case& c : {Case{4, "KeySlot_2", "KeySlot_0"}, Case{7, "KeySlot_3", "KeySlot_1"}}) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        GameHarness game;
        ASSERT_LE(kktest::playByPointers(game, 10, [&] { return tutorialStep() == c.step; }), 10);
        settle(game);
        const auto board = [&] {
            std::vector<V> keys;
            for (int i = 0; i < kktest::slotCount(game.game()); ++i)
                keys.push_back(keysOf(game.game(), i));
            return keys;
        };
        const std::vector<V> before = board();
        ASSERT_TRUE(game.relaunch()) << game.why();
        ASSERT_TRUE(game.tap(c.from)) << game.why();
        ASSERT_TRUE(game.tap(c.to)) << game.why();  // the step's own source: lifts its run
        settle(game);
        EXPECT_EQ(tutorialStep(), c.step);
        EXPECT_EQ(board(), before);
        EXPECT_LE(kktest::playByPointers(game, 10, [&] { return tutorialStep() > c.step; }), 10);
    }
}

// The app closed while the first move's keys fly: the move is saved, so the relaunch goes on
// at step 2 rather than ending the tutorial on a board step 1 "cannot" reach.
TEST(TutorialRelaunch, AQuitWhileTheFirstMoveFliesResumesAtTheSecondStep) {
    GameHarness game;
    game.seconds(1.0);
    ASSERT_EQ(tutorialStep(), 1);
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    ASSERT_TRUE(game.tap("KeySlot_1")) << game.why();
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.frames(2);
    EXPECT_FALSE(logged(game, platform::LogLevel::Warning, "cannot go on"));
    EXPECT_EQ(tutorialStep(), 2);
    EXPECT_EQ(keysOf(game.game(), 1), V(8, 0));
    // A follower of the pointers also taps the box while step 11 waits out its check (the box
    // pointer stays up then), so the bound leaves room for those taps.
    EXPECT_LE(kktest::playByPointers(
                  game, 30, [] { return kktest::onboardingSection()["completed"].get<bool>(); }),
              30);
}

// Taps the step does not allow change nothing on the board.
TEST(TutorialFaults, TapsAStepForbidsDoNothing) {
    struct Case {
        int step;
        std::vector<std::string> forbidden;
    };
    GameHarness game;
    game.seconds(1.0);
    for (const Case& c : {Case{1, {"KeySlot_1", "KeySlot_2", "KeySlot_3", "Box"}},
                          Case{3, {"KeySlot_0", "KeySlot_1", "KeySlot_2", "Box"}}}) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        ASSERT_LE(kktest::playByPointers(game, 10, [&] { return tutorialStep() == c.step; }), 10);
        settle(game);
        const json before = game.game()["slots"];
        for (const std::string& name : c.forbidden) {
            ASSERT_TRUE(game.tap(name)) << game.why();
            game.seconds(0.5);
            EXPECT_EQ(game.game()["slots"], before) << name;
        }
        EXPECT_EQ(tutorialStep(), c.step);
    }
}

// Finished step records and a board, played from a relaunch.
void resumeOn(GameHarness& game, int finishedSteps, std::vector<KeySlotData> board) {
    for (int n = 1; n <= finishedSteps; ++n)
        platform::saveStore().saveInt("Completed_Step_" + std::to_string(n), n);
    while (static_cast<int>(board.size()) < kktest::slotCount(game.game()))
        board.push_back(kktest::locked());
    kktest::writeBoard(board);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.frames(finishedSteps + 1);
}

// With a completed slot elsewhere, a press of the merge button drops a lifted run: the step
// points at its first slot again and can still be finished.
TEST(TutorialFaults, ARunDroppedByTheMergeButtonSendsThePlayerBackToTheFirstSlot) {
    struct Case {
        int step;
        std::vector<KeySlotData> board;
    };
    const std::vector<Case> cases = {
        {1,
         {{true, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
          {true, V(4, 0)},
          {true, {2, 2, 2, 2, 1, 1, 0, 0}},
          kktest::completed(2)}},
        {4, {{true, V(6, 1)}, {true, {1, 1}}, {true, {2, 2, 2, 2, 1, 1}}, kktest::completed(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        GameHarness game;
        resumeOn(game, c.step - 1, c.board);
        ASSERT_EQ(tutorialStep(), c.step);
        ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
        game.frames(10);
        ASSERT_EQ(kktest::onboardingSection()["slotPointerOver"], "KeySlot_1");
        ASSERT_TRUE(game.click("MergeButton"));
        settle(game);
        game.frames(2);
        ASSERT_EQ(game.game()["slots"][0]["selected"], 0) << "the run was not dropped";
        const json back = kktest::onboardingSection();
        EXPECT_EQ(back["slotPointerOver"], "KeySlot_0");
        for (const auto& s : back["slots"]) {
            EXPECT_EQ(s["acceptsTaps"].get<bool>(), s["name"] == "KeySlot_0") << s.dump();
        }
        EXPECT_LE(kktest::playByPointers(game, 10, [&] { return tutorialStep() > c.step; }), 10);
    }
}

// Finished records over a board that can no longer give the next step its goal: the tutorial
// ends rather than leave the player with nothing to tap.
TEST(TutorialFaults, AResumedStepTheSavedBoardCannotFinishEndsTheTutorial) {
    GameHarness game;
    // Step 4 wants slot 1 at exactly 8 from slot 0's run; an empty slot 1 only gets 6.
    resumeOn(game, 3, {{true, V(6, 1)}, {true, {}}, {true, {1, 1}}, {true, {2, 2, 2, 2}}});
    game.frames(2);
    EXPECT_TRUE(logged(game, platform::LogLevel::Warning, "cannot go on from step 4"));
    const json o = kktest::onboardingSection();
    EXPECT_TRUE(o["completed"].get<bool>());
    EXPECT_FALSE(o["panelShown"].get<bool>());
    for (const auto& s : o["slots"]) {
        EXPECT_TRUE(s["acceptsTaps"].get<bool>());
    }
    EXPECT_TRUE(o["boxAcceptsTaps"].get<bool>());
    EXPECT_TRUE(game.game()["getKeyInteractable"].get<bool>());
    EXPECT_TRUE(platform::saveStore().loadBool("isOnboardCompleted", false));
    // Free play: slot 0's run goes anywhere it fits.
    ASSERT_TRUE(game.tap("KeySlot_0"));
    ASSERT_TRUE(game.tap("KeySlot_1"));
    game.seconds(1.0);
    EXPECT_EQ(keysOf(game.game(), 1), V(6, 1));
}

// A save made before the tutorial existed is a game in progress: no tutorial on it.
TEST(TutorialFaults, AGameSavedBeforeTheTutorialExistedGoesOnWithoutIt) {
    {
        GameHarness game;
        platform::saveStore().deleteKey("isOnboardCompleted");
        std::vector<KeySlotData> board = {
            {true, {0, 0, 0}}, {true, {2, 2}}, {true, {}}, {true, {}}};
        while (static_cast<int>(board.size()) < kktest::slotCount(game.game()))
            board.push_back(kktest::locked());
        kktest::writeBoard(board);
        ASSERT_TRUE(game.relaunch()) << game.why();
        const json o = kktest::onboardingSection();
        EXPECT_TRUE(o["completed"].get<bool>());
        EXPECT_FALSE(o["panelShown"].get<bool>());
        EXPECT_EQ(keysOf(game.game(), 1), (V{2, 2}));
        EXPECT_TRUE(game.game()["getKeyInteractable"].get<bool>());
    }
    // A fresh game quit halfway through step 1 is no such save: its tutorial goes on.
    GameHarness fresh;
    ASSERT_TRUE(fresh.tap("KeySlot_0"));
    fresh.quit();
    ASSERT_TRUE(fresh.relaunch()) << fresh.why();
    EXPECT_EQ(tutorialStep(), 1);
}

// Step 11's check fails while a key that did not fit the box is still counted as lifted; it is
// armed again and passes once the player has put that key down.
TEST(TutorialFaults, StepElevensCheckIsArmedAgainAfterItFailed) {
    GameHarness game;
    resumeOn(game, 10, {{true, {}}, {true, {}}, {true, {3, 3, 3}}, {true, {}}});
    game.seconds(1.0);
    ASSERT_EQ(tutorialStep(), 11);
    ASSERT_TRUE(game.tap("KeySlot_2"));
    ASSERT_TRUE(game.tap("Box"));  // two go in, the third drops back
    game.seconds(3.0);
    ASSERT_EQ(keysOf(game.game(), 2), (V{3}));
    EXPECT_EQ(tutorialStep(), 11);
    ASSERT_TRUE(game.tap("KeySlot_2"));  // picked up
    ASSERT_TRUE(game.tap("KeySlot_2"));  // and put down
    game.seconds(2.0);
    EXPECT_EQ(tutorialStep(), 12);
}

// A content folder made from the shipped one with one file changed.
struct ChangedContent {
    kktest::TempDir dir;
    ChangedContent(const std::string& file, const std::function<void(json&)>& change) {
        std::filesystem::copy(KK_SOURCE_CONTENT_DIR, dir.path(),
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path path = dir.path() / file;
        json j = json::parse(kktest::readFile(path));
        change(j);
        kktest::writeFile(path, j.dump(2));
    }
};

// A first box that the step's two keys open: the box the step remembered is gone, which counts
// as no locks left, and the step ends.
TEST(TutorialFaults, StepElevenEndsWhenItsBoxOpenedAndWentAway) {
    ChangedContent content("boxes.json", [](json& j) {
        j["predefinedBoxes"][0]["locks"] = json::array({3, 3});
    });
    GameHarness::Options options;
    options.contentDir = content.dir.path();
    GameHarness game(options);
    ASSERT_LE(kktest::playByPointers(
                  game, 40, [] { return kktest::onboardingSection()["completed"].get<bool>(); }),
              40)
        << "still at step " << tutorialStep();
}

// A board of four slots gives the tutorial too few: the game goes on without it and says why.
TEST(TutorialFaults, TooFewSlotsForTheTutorialLeaveTheGameToFreePlay) {
    ChangedContent content("board.json", [](json& j) {
        json slots = j["slots"];
        slots.erase(slots.begin() + 4, slots.end());
        j["slots"] = slots;
    });
    GameHarness::Options options;
    options.contentDir = content.dir.path();
    GameHarness game(options);
    ASSERT_TRUE(game.game().is_object()) << game.why();
    EXPECT_TRUE(logged(game, platform::LogLevel::Error, "the game goes on without the tutorial"));
    EXPECT_TRUE(kktest::onboardingSection()["completed"].get<bool>());
    EXPECT_FALSE(kktest::onboardingSection()["panelShown"].get<bool>());
    EXPECT_TRUE(game.click("GetKeyButton")) << game.why();
    game.frames(120);
    EXPECT_FALSE(platform::saveStore().keyExists("isOnboardCompleted"))
        << "a later scene with the slots runs it";
}

// The slot pointer stays on its slot when the screen changes size.
TEST(TutorialFaults, TheSlotPointerFollowsItsSlotWhenTheScreenIsResized) {
    GameHarness game;
    for (glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(400, 900)}) {
        game.engine().screen().resize(size.x, size.y);
        game.frames(2);
        std::string why;
        const auto slot = PlayerInput::tapPoint(*platform::scenes().findObject("KeySlot_0"), why);
        ASSERT_TRUE(slot.has_value()) << why;
        glm::vec2 at;
        ASSERT_TRUE(kktest::pointerShownAt(kktest::onboardingSection(), "slot", at));
        // Its tip stands on the slot, above its top run (which stays in sight).
        const auto* collider =
            platform::scenes().findObject("KeySlot_0")->getComponent<platform::BoxCollider>();
        EXPECT_TRUE(collider->intersect(platform::Camera::main()->screenPointToRay(at), 1000.0f)
                        .has_value())
            << size.x << "x" << size.y;
        const platform::SceneObject& top = platform::scenes()
                                               .findObject("KeySlot_0")
                                               ->getComponent<KeySlot>()
                                               ->keys.back()
                                               ->object();
        const glm::vec3 topAt = platform::Camera::main()->worldToScreenPoint(top.position());
        EXPECT_GE(at.y, topAt.y - 0.5f) << "the pointer stands below the top run";
    }
    // And a tap there still reaches the slot.
    ASSERT_EQ(kktest::followPointer(game), "tap slot");
    EXPECT_GT(game.game()["slots"][0]["selected"].get<int>(), 0);
}

}  // namespace
