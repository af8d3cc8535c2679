// What the board shows beside the rules: the merge button's cue, the answer to refused taps,
// what a purchase costs, keys leaving in a shuffle. Played through real taps; nothing here
// may change what the game does, so every case also checks the board and the balance.
#include <gtest/gtest.h>

#include "GameHarnessSupport.h"
#include "board/Grid.h"
#include "board/KeySlot.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/BoxLock.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "presentation/CuePlayer.h"
#include "presentation/DropTargetCue.h"
#include "presentation/MergeButtonCue.h"
#include "rules/BoxSequence.h"
#include "rules/Moves.h"
#include "support/GameHarness.h"

namespace {

using kktest::GameHarness;
using nlohmann::json;

// Starts each case from a booted game with the tutorial done. A case then calls play() to get its
// own board, and afterwards reads the result from the game's JSON state or from the scene's
// objects.
class Cues : public ::testing::Test {
  protected:
    // Boots the game again on the given slots and balance. The list is filled up to match the
    // current game: with 4 open and 6 locked slots, two given slots are followed by 2 empty and 6
    // locked ones. A failed ASSERT in here leaves this helper but not the test that called it.
    void play(std::vector<KeySlotData> open, float dollars = 0) {
        const json g = game.game();
        int unlocked = 0, locked = 0;
        for (const auto& s : g["slots"]) (s["unlocked"].get<bool>() ? unlocked : locked)++;
        while (static_cast<int>(open.size()) < unlocked) open.push_back({true, {}});
        for (int i = 0; i < locked; ++i) open.push_back(kktest::locked());
        // Board and balance are written to the save first, and the relaunch then reads them. It
        // saves nothing of the running game beforehand, so these records are not overwritten.
        kktest::writeBoard(open);
        kktest::writeDollars(dollars);
        ASSERT_TRUE(game.relaunch()) << game.why();
        game.frames(5);
    }
    // Looked up on each call, because a relaunch builds new objects and an older reference would
    // dangle.
    MergeButtonCue& cue() {
        platform::SceneObject* button = platform::scenes().findObject("MergeButton");
        EXPECT_NE(button, nullptr);
        return *button->getComponent<MergeButtonCue>();
    }
    // A missing, hidden or textless badge gives an empty string, so "" stands for no number on
    // screen.
    static std::string badge(MergeButtonCue& c) {
        return c.badge && c.badge->activeInHierarchy() && c.badgeText ? c.badgeText->text() : "";
    }
    GameHarness game{GameHarness::afterTutorial()};
};

TEST_F(Cues, MergeButtonCountsTheCompleteSlotsAndRestsWithNone) {
    play({kktest::completed(0), kktest::completed(1), kktest::mixed(4)});
    EXPECT_EQ(badge(cue()), "2");
    ASSERT_TRUE(game.click("MergeButton"));
    game.seconds(2.0);
    EXPECT_EQ(badge(cue()), "");
    // Merging the full slot of kind 0 leaves two keys of the next kind, 1.
    EXPECT_EQ(game.game()["slots"][0]["keys"], json::array({1, 1}));
    // Idle, the button still takes presses (nothing to merge, nothing happens).
    const json before = game.game()["slots"];
    // The click itself must succeed, which shows the button is not disabled; the unchanged slots
    // show that it did nothing.
    EXPECT_TRUE(game.click("MergeButton"));
    game.seconds(0.5);
    EXPECT_EQ(game.game()["slots"], before);
}

TEST_F(Cues, ARefusedDropShakesTheRunWhichLandsBackWhereItWas) {
    play({kktest::mixed(4, 0, 1), kktest::mixed(3, 0, 1)});  // tops 1 and 0
    platform::SceneObject* slot = platform::scenes().findObject("KeySlot_0");
    ASSERT_NE(slot, nullptr);
    // Taken before the first tap, so it is the position the slot has to return to.
    const glm::vec3 rest = slot->localPosition();
    const json before = game.game()["slots"];
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    ASSERT_TRUE(game.tap("KeySlot_1")) << game.why();  // another kind on top: refused
    float moved = 0.0f;
    // The shake is over by the end of the 30 frames, so the largest distance is collected frame by
    // frame; a single look at the end would miss it.
    for (int f = 0; f < 30; ++f) {
        game.frames(1);
        moved = std::max(moved, glm::distance(slot->localPosition(), rest));
    }
    EXPECT_GT(moved, 0.03f);
    EXPECT_LT(glm::distance(slot->localPosition(), rest), 1e-5f);
    // The slots' state also holds how many keys are lifted, so equality with the state before the
    // first tap means the run was put down again too.
    EXPECT_EQ(game.game()["slots"], before);
    ASSERT_FALSE(kktest::hapticPresets(game).empty());
    EXPECT_EQ(kktest::hapticPresets(game).back(), "failure");  // the fail haptic, as before
}

// The board announces its cues and the game scene's cue player plays them: once each, also
// after the game scene was loaded again (the old scene's player must not answer too).
TEST_F(Cues, ARefusedDropIsAnsweredOnceAfterTheGameSceneIsLoadedAgain) {
    play({kktest::mixed(4, 0, 1), kktest::mixed(3, 0, 1)});  // tops 1 and 0
    for (int load = 0; load < 2; ++load) {
        if (load > 0) {
            platform::scenes().loadScene(platform::scenes().activeSceneBuildIndex());
            game.frames(5);
        }
        game.engine().local().haptics().clear();
        ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
        ASSERT_TRUE(game.tap("KeySlot_1")) << game.why();  // another kind on top: refused
        game.frames(2);
        EXPECT_EQ(kktest::hapticPresets(game), std::vector<std::string>{"failure"})
            << "load " << load;
        EXPECT_EQ(platform::scenes().findObjectsOfType<CuePlayer>().size(), 1u);
        game.seconds(1.0);
    }
}

TEST_F(Cues, ALockTheBalanceCannotPaySaysWhatIsMissingAndStaysShut) {
    play({kktest::mixed(4)}, 12);
    const json g = game.game();
    // Searches for the first locked slot instead of assuming an index, so the case holds when the
    // starting board opens more or fewer slots. The balance of 12 has to stay below that slot's
    // price.
    int first = -1;
    for (int i = 0; i < static_cast<int>(g["slots"].size()) && first < 0; ++i)
        if (!g["slots"][i]["unlocked"].get<bool>()) first = i;
    ASSERT_GE(first, 0);
    ASSERT_TRUE(game.tap("KeySlotLock_" + std::to_string(first))) << game.why();
    game.frames(2);
    // The message is recognised by the word after the amount, so the case does not depend on the
    // price.
    bool told = false;
    for (auto* label : platform::scenes().findObjectsOfType<platform::Label>())
        if (label->text().find(" more") != std::string::npos) told = true;
    EXPECT_TRUE(told);
    game.seconds(0.5);
    EXPECT_FALSE(game.game()["slots"][first]["unlocked"].get<bool>());
    EXPECT_FLOAT_EQ(game.game()["balances"]["Dollar"].get<float>(), 12.0f);
}

TEST_F(Cues, BuyingASlotShowsWhatItCostAtTheBalance) {
    play({kktest::mixed(4)}, 100000);
    const json g = game.game();
    int first = -1;
    for (int i = 0; i < static_cast<int>(g["slots"].size()) && first < 0; ++i)
        if (!g["slots"][i]["unlocked"].get<bool>()) first = i;
    ASSERT_GE(first, 0);
    ASSERT_TRUE(game.tap("KeySlotLock_" + std::to_string(first))) << game.why();
    game.frames(2);
    // The price is taken from the drop in balance: at a price of 50 the balance falls to 99950 and
    // the label must read "-50". A float holds whole numbers of this size exactly, so the
    // subtraction loses nothing.
    const float after = game.game()["balances"]["Dollar"].get<float>();
    ASSERT_LT(after, 100000.0f);
    std::string spent = "-";  // appended: GCC 12 warns wrongly on "-" + std::string
    spent += std::to_string(static_cast<int>(100000.0f - after));
    bool shown = false;
    for (auto* label : platform::scenes().findObjectsOfType<platform::Label>())
        if (label->text() == spent) shown = true;
    EXPECT_TRUE(shown) << spent;
    game.seconds(1.5);
    // The label is temporary: its object must be gone after 1.5 s, or changes would pile up at the
    // balance.
    EXPECT_EQ(platform::scenes().findObject("BalanceChange"), nullptr);
}

// The cue lights what the rules accept, and only while a run is lifted.
DropTargetCue& dropCue() {
    platform::SceneObject* input = platform::scenes().findObject("InputManager");
    EXPECT_NE(input, nullptr);
    return *input->getComponent<DropTargetCue>();
}
// Looks at the light object itself, not at the cue's own list, so the tests can compare the two. A
// target without a light counts as unlit.
bool lit(platform::SceneObject& target) {
    const platform::SceneObject* light = target.findChild("AcceptLight");
    return light && light->activeInHierarchy();
}
// Indices come out in ascending order, the same order in which the expected lists are built, so
// the vectors can be compared directly.
std::vector<int> litSlotsOnScreen() {
    std::vector<int> out;
    const auto& slots = Grid::I().allKeySlotList;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && lit(slots[i]->object())) out.push_back(static_cast<int>(i));
    return out;
}
// The box is part of the loop condition, so with no box spawned the result is an empty list.
std::vector<int> litLocksOnScreen() {
    std::vector<int> out;
    const Box* box = BoxGenerator::I().spawnedBox.get();
    for (size_t i = 0; box && i < box->boxLockList.size(); ++i)
        if (box->boxLockList[i] && lit(box->boxLockList[i]->object()))
            out.push_back(static_cast<int>(i));
    return out;
}

TEST_F(Cues, ALiftedRunLightsTheSlotsAndLocksTheRulesWouldLetItOnto) {
    // The box's first lock asks for the kind that lies on top of slot 0, two keys of it.
    game.seconds(1.0);
    // Lock numbers count from 1 while kinds count from 0, so a lock showing 2 asks for kind 1.
    // They are read before play() relaunches, and the case relies on the same box coming back.
    const std::vector<int> numbers = game.game()["box"]["locks"].get<std::vector<int>>();
    ASSERT_FALSE(numbers.empty());
    const int kind = numbers.front() - 1;
    const int other = kind == 0 ? 1 : 0;
    play({{true, {other, kind, kind}},
          {true, {other, kind}},     // same kind on top: takes it
          {true, {kind, other}},     // another kind on top: refuses
          {true, {}},                // empty: takes it
          kktest::completed(other)}  // full: refuses
    );
    game.seconds(1.0);
    EXPECT_TRUE(dropCue().LitSlots().empty());
    EXPECT_TRUE(litSlotsOnScreen().empty());

    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    game.frames(2);
    Grid& grid = Grid::I();
    const rules::Board& board = grid.Model();
    // The expected slots come from the rules, asked for a move from slot 0 to each index. The
    // fixed indices checked further down keep this from passing when rules and cue are wrong
    // together; index 0 is the lifted slot itself.
    std::vector<int> accepting;
    for (int to = 0; to < static_cast<int>(board.slots.size()); ++to)
        if (rules::CanMove(board, 0, to)) accepting.push_back(to);
    EXPECT_EQ(dropCue().LitSlots(), accepting);
    EXPECT_EQ(litSlotsOnScreen(), accepting);
    for (int taking : {1, 3})
        EXPECT_NE(std::find(accepting.begin(), accepting.end(), taking), accepting.end()) << taking;
    for (int refusing : {0, 2, 4})
        EXPECT_EQ(std::find(accepting.begin(), accepting.end(), refusing), accepting.end())
            << refusing;

    // The locks the feed would fill: the first two asking for the kind.
    const Box& box = *BoxGenerator::I().spawnedBox;
    // Slot 0 has two keys of the kind on top, so at most two locks can be filled. If the kind is 1
    // and the locks show 2, 3, 2, 2, the result is 0 and 2.
    std::vector<int> expected;
    for (int i = 0; i < static_cast<int>(numbers.size()) && expected.size() < 2; ++i)
        if (numbers[static_cast<size_t>(i)] == kind + 1) expected.push_back(i);
    EXPECT_EQ(rules::FedLocks(board, 0, box.Model()), expected);
    EXPECT_EQ(dropCue().LitLocks(), expected);
    EXPECT_EQ(litLocksOnScreen(), expected);

    // Dropped onto a slot that takes it, nothing stays lit.
    const json before = game.game()["slots"];
    ASSERT_TRUE(game.tap("KeySlot_1")) << game.why();
    // Two frames are enough for the lights to go out, well before the second allowed for the keys
    // to land.
    game.frames(2);
    EXPECT_TRUE(dropCue().LitSlots().empty());
    EXPECT_TRUE(dropCue().LitLocks().empty());
    EXPECT_TRUE(litSlotsOnScreen().empty());
    EXPECT_TRUE(litLocksOnScreen().empty());
    game.seconds(1.0);
    // Slot 1 held one key of the kind and received the run of two, on top of the other key that
    // was at its bottom.
    EXPECT_EQ(game.game()["slots"][1]["keys"], json::array({other, kind, kind, kind}));
    EXPECT_EQ(game.game()["slots"][2], before[2]);
}

}  // namespace
