/*
 * Plays the real game headlessly through taps and button clicks, then reads the state dump back as
 * JSON to check what the player would see. The single tests start from a game past the tutorial;
 * the fixture tests first count its slots, write a board of their own into the save and relaunch
 * so that the game loads it. Input only starts an action, so a test lets game time run before it
 * reads the settled result. A dump is a snapshot: one taken before an action stays unchanged and
 * serves as the baseline for the one taken after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "GameHarnessSupport.h"
#include "economy/KeyGenerator.h"
#include "engine/EngineLog.h"
#include "support/GameHarness.h"

namespace {

using kktest::GameHarness;
using nlohmann::json;

// Result of findMove: slot indices into the dump's "slots" array, with -1 as the unset value.
struct Move {
    int from = -1, to = -1;
    int moved = 0;  // keys that fit
    // Key index shared by the moved run; the target's top key must equal it after the move.
    int kind = 0;
};

// A legal move on the board as the dump shows it: the top run of `from` fits onto `to`.
std::optional<Move> findMove(const json& game) {
    // The last entry of "keys" is the top of a slot, so the run is counted from the back. For a
    // slot holding 2, 1, 1 the kind is 1 and the run is 2.
    const json& slots = game["slots"];
    for (int a = 0; a < static_cast<int>(slots.size()); ++a) {
        const json& keys = slots[a]["keys"];
        if (!slots[a]["unlocked"].get<bool>() || keys.empty()) continue;
        const int kind = keys.back().get<int>();
        int run = 0;
        for (int i = static_cast<int>(keys.size()) - 1; i >= 0 && keys[i].get<int>() == kind; --i)
            ++run;
        for (int b = 0; b < static_cast<int>(slots.size()); ++b) {
            const json& other = slots[b]["keys"];
            if (b == a || !slots[b]["unlocked"].get<bool>()) continue;
            // A slot holds ten keys. An empty slot takes any kind, another one only the kind on
            // its top. With a run of 2 and a target holding nine keys, free is 1, so just one key
            // moves and the other stays behind.
            const int free = 10 - static_cast<int>(other.size());
            if (free <= 0 || (!other.empty() && other.back().get<int>() != kind)) continue;
            return Move{a, b, std::min(run, free), kind};
        }
    }
    // No unlocked slot has a run that fits anywhere else; callers must handle the empty result.
    return std::nullopt;
}

// Slot objects in the scene are numbered from 0 like the dump's array, so an index from findMove
// can be tapped directly.
std::string slotName(int i) {
    return "KeySlot_" + std::to_string(i);
}

TEST(GameEndToEnd, AFreshGameBootsToAPlayableBoard) {
    GameHarness game{GameHarness::afterTutorial()};
    const json g = game.game();
    ASSERT_TRUE(g.is_object()) << game.why();
    ASSERT_GE(kktest::slotCount(g), 8);
    int open = 0, withKeys = 0;
    for (const auto& s : g["slots"]) {
        open += s["unlocked"].get<bool>();
        withKeys += !s["keys"].empty();
        EXPECT_TRUE(s["available"].get<bool>());
        EXPECT_EQ(s["selected"], 0);
    }
    EXPECT_GT(open, 0);
    EXPECT_GT(withKeys, 0);
    EXPECT_LT(open, kktest::slotCount(g));  // some slots are for sale
    EXPECT_TRUE(findMove(g).has_value());
    ASSERT_TRUE(g["box"].is_object());
    EXPECT_TRUE(g["box"]["predefined"].get<bool>());
    EXPECT_FALSE(g["box"]["locks"].empty());
    EXPECT_EQ(g["predefinedBoxIndex"], 0);
    EXPECT_EQ(g["algorithmBoxCount"], 0);
    EXPECT_TRUE(g["getKeyInteractable"].get<bool>());
    EXPECT_FALSE(g["shuffleShown"].get<bool>());
    const float dollars = g["balances"]["Dollar"].get<float>();
    // The label depends on the balance alone: a player with 15 dollars or more sees the price, one
    // with 14 sees FREE.
    EXPECT_EQ(g["getKeyPrice"], dollars >= 15 ? "15" : "FREE");
    for (const auto& line : game.engine().local().log().lines())
        EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
}

TEST(GameEndToEnd, TapsMoveARunOfKeysWithTheirHaptics) {
    GameHarness game{GameHarness::afterTutorial()};
    const json before = game.game();
    const std::optional<Move> move = findMove(before);
    ASSERT_TRUE(move);
    // The sizes are kept from the first dump because the checks after the move compare against
    // them: the source must lose exactly the keys the target gains, even when only part of the run
    // fits.
    const size_t fromCount = before["slots"][move->from]["keys"].size();
    const size_t toCount = before["slots"][move->to]["keys"].size();

    ASSERT_TRUE(game.tap(slotName(move->from))) << game.why();
    EXPECT_GT(game.game()["slots"][move->from]["selected"].get<int>(), 0);
    ASSERT_TRUE(game.tap(slotName(move->to))) << game.why();
    game.seconds(1.5);

    const json after = game.game();
    EXPECT_EQ(after["slots"][move->from]["keys"].size(), fromCount - move->moved);
    EXPECT_EQ(after["slots"][move->to]["keys"].size(), toCount + move->moved);
    EXPECT_EQ(after["slots"][move->to]["keys"].back(), move->kind);
    EXPECT_EQ(after["slots"][move->from]["selected"], 0);
    EXPECT_EQ(kktest::totalKeys(after), kktest::totalKeys(before));
    // The list must hold exactly this one entry, so picking the run up may not add a preset of its
    // own.
    EXPECT_EQ(kktest::hapticPresets(game), std::vector<std::string>{"mediumImpact"});

    // Picking a run up and tapping its slot again puts it down with a soft haptic.
    const std::optional<Move> next = findMove(after);
    ASSERT_TRUE(next);
    // Drops the preset left by the finished move, otherwise the exact comparison below would see
    // both.
    game.engine().local().haptics().clear();
    ASSERT_TRUE(game.tap(slotName(next->from)));
    ASSERT_TRUE(game.tap(slotName(next->from)));
    game.seconds(0.5);
    EXPECT_EQ(game.game()["slots"][next->from]["selected"], 0);
    EXPECT_EQ(kktest::hapticPresets(game), std::vector<std::string>{"softImpact"});
}

TEST(GameEndToEnd, GetKeyButtonChargesAndDeals) {
    GameHarness game{GameHarness::afterTutorial()};
    const json before = game.game();
    const float dollars = before["balances"]["Dollar"].get<float>();
    ASSERT_TRUE(game.click("GetKeyButton")) << game.why();
    // Counted before the 1.5 seconds run, so sounds played while the keys are dealt cannot enter
    // the count.
    const auto& sounds = game.engine().local().audio().requests();
    ASSERT_EQ(sounds.size(), 1u);  // the button's designed click sound
    EXPECT_EQ(sounds[0].clipName, "click");
    game.seconds(1.5);
    const json after = game.game();
    // A press costs 15 only if the player has it: 20 dollars become 5, while 7 dollars stay 7 and
    // the keys are still dealt.
    EXPECT_FLOAT_EQ(after["balances"]["Dollar"].get<float>(),
                    dollars >= 15 ? dollars - 15 : dollars);
    EXPECT_GT(kktest::totalKeys(after), kktest::totalKeys(before));
    EXPECT_EQ(after["getKeyPrice"], after["balances"]["Dollar"].get<float>() >= 15 ? "15" : "FREE");
}

// The board of a test: the designer's open slots, then the locked ones.
class CraftedBoard : public ::testing::Test {
  protected:
    // Counts the slots of the designer's board, so the tests work with whatever split the content
    // has. Three open slots are the minimum because the crafted boards use slots 0 and 1 and fill
    // up from 2; one locked slot is needed for the purchase test.
    void SetUp() override {
        ASSERT_TRUE(game.game().is_object()) << game.why();
        const json g = game.game();
        for (const auto& s : g["slots"]) (s["unlocked"].get<bool>() ? open : lockedCount)++;
        ASSERT_GE(open, 3);
        ASSERT_GE(lockedCount, 1);
    }
    // Plays `openSlots` (then locked slots) from a relaunch.
    void play(std::vector<KeySlotData> openSlots, float dollars = -1) {
        while (static_cast<int>(openSlots.size()) < open) openSlots.push_back({true, {}});
        // Locked slots come last, so the first one for sale has index `open`.
        for (int i = 0; i < lockedCount; ++i) openSlots.push_back(kktest::locked());
        // The save must be written before the relaunch, which is when the game loads it. A
        // negative `dollars` leaves the saved balance as it is.
        kktest::writeBoard(openSlots);
        if (dollars >= 0) kktest::writeDollars(dollars);
        ASSERT_TRUE(game.relaunch()) << game.why();
    }

    GameHarness game{GameHarness::afterTutorial()};
    int open = 0;
    int lockedCount = 0;
};

TEST_F(CraftedBoard, GetKeyGivesWayToShuffleWhenFewBlanksAreLeftAndComesBackAfterAMerge) {
    // Four free blanks in all, one slot completed.
    std::vector<KeySlotData> slots{kktest::completed(0), kktest::mixed(6)};
    // The slots from index 2 on must add no free blank, so the total stays at four however many
    // slots the designer opened.
    for (int i = 2; i < open; ++i) slots.push_back(kktest::mixed(10, 1, 2));
    play(slots);
    json g = game.game();
    ASSERT_EQ(kktest::freeBlanks(g), 4);
    EXPECT_TRUE(g["slots"][0]["completed"].get<bool>());
    EXPECT_FALSE(g["getKeyInteractable"].get<bool>());
    EXPECT_TRUE(g["shuffleShown"].get<bool>());
    EXPECT_FALSE(game.click("GetKeyButton"));  // not interactable: nothing happens

    // The merge leaves two keys of the next kind: eight more free blanks.
    ASSERT_TRUE(game.click("MergeButton")) << game.why();
    game.seconds(3.0);
    g = game.game();
    EXPECT_EQ(g["slots"][0]["keys"], json::array({1, 1}));
    EXPECT_EQ(kktest::freeBlanks(g), 12);
    EXPECT_TRUE(g["getKeyInteractable"].get<bool>());
    EXPECT_FALSE(g["shuffleShown"].get<bool>());
}

TEST_F(CraftedBoard, MergePaysAtOnceAndShowsItsPopUp) {
    play({kktest::completed(0)}, 0);
    const int inc = KeyGenerator::I().incMoneyAmount;
    // With a reward of zero the balance could never rise and the loop below would never record a
    // payment.
    ASSERT_GT(inc, 0);
    ASSERT_TRUE(game.click("MergeButton"));
    float paidAt = -1;
    bool popupSeen = false;
    // Polls frame by frame to catch the order of events. The balance is checked before the pop-up,
    // so both arriving in the same frame passes; a pop-up that came before the money would end the
    // loop with paidAt still at -1 and fail.
    for (int f = 0; f < 240; ++f) {
        game.frames(1);
        if (paidAt < 0 && game.game()["balances"]["Dollar"].get<float>() > 0)
            paidAt = static_cast<float>(f);
        if (platform::scenes().findObject("MergeMoneyFeedback")) {
            popupSeen = true;
            break;
        }
    }
    EXPECT_TRUE(popupSeen);
    EXPECT_GE(paidAt, 0);
    EXPECT_FLOAT_EQ(game.game()["balances"]["Dollar"].get<float>(), static_cast<float>(inc));
    EXPECT_EQ(game.game()["getKeyPrice"], inc >= 15 ? "15" : "FREE");
}

TEST_F(CraftedBoard, MergingTwoSlotsPaysTheComboBonus) {
    play({kktest::completed(0), kktest::completed(1)}, 0);
    const int inc = KeyGenerator::I().incMoneyAmount;
    const int bonus = KeyGenerator::I().multiMergeBonusMoneyAmount;
    ASSERT_TRUE(game.click("MergeButton"));
    bool comboSeen = false;
    for (int f = 0; f < 240 && !comboSeen; ++f) {
        game.frames(1);
        comboSeen = platform::scenes().findObject("ComboFeedback") != nullptr;
    }
    EXPECT_TRUE(comboSeen);
    game.seconds(2.0);
    // Each merged slot pays on its own and the bonus is added once: with a reward of 10 and a
    // bonus of 5, two slots give 25.
    EXPECT_FLOAT_EQ(game.game()["balances"]["Dollar"].get<float>(),
                    static_cast<float>(2 * inc + bonus));
}

TEST_F(CraftedBoard, UnlockingAKindAndBuyingASlotAreReported) {
    const int unlocked = game.game()["unlockedKeyNumber"].get<int>();
    ASSERT_GE(unlocked, 1);
    // Kinds are indexed from 0, so the highest unlocked one is unlocked - 1. With three kinds
    // unlocked, the full slot holds kind 2 and its merge brings in the fourth kind, reported as
    // level 4. The large balance pays for the slot bought afterwards.
    play({kktest::completed(unlocked - 1)}, 100000);
    ASSERT_TRUE(game.click("MergeButton"));
    game.seconds(3.0);
    const auto unlocks = kktest::customEvents(game, "unlocked_key_number_");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0]["level"], unlocked + 1);
    EXPECT_EQ(game.game()["unlockedKeyNumber"], unlocked + 1);

    // With four open slots, 0 to 3, this buys slot 4, and the event reports that same index as its
    // level.
    ASSERT_TRUE(game.tap("KeySlotLock_" + std::to_string(open))) << game.why();
    game.seconds(1.0);
    EXPECT_TRUE(game.game()["slots"][open]["unlocked"].get<bool>());
    const auto bought = kktest::customEvents(game, "unlocked_key_slot_");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]["level"], open);
}

TEST_F(CraftedBoard, FeedingTheBoxOpensItPaysAndReportsIt) {
    // One open slot per kind the first box asks for, holding exactly the keys it wants.
    const json box = game.game()["box"];
    ASSERT_TRUE(box.is_object());
    std::vector<std::pair<int, int>> wanted;  // key index, count
    // Locks carry a key number while slots store an index into the key catalogue, so each number
    // is looked up first. Equal kinds are then counted together: locks for kinds 0, 0 and 1 give
    // the pairs (0, 2) and (1, 1), and so slots holding 0, 0 and 1.
    for (const auto& number : box["locks"]) {
        int kind = -1;
        const auto& catalogue = KeyGenerator::I().allKeyDataList;
        for (size_t i = 0; i < catalogue.size(); ++i)
            if (catalogue[i]->keyNumber == number.get<int>()) kind = static_cast<int>(i);
        ASSERT_GE(kind, 0);
        auto it =
            std::find_if(wanted.begin(), wanted.end(), [&](auto& w) { return w.first == kind; });
        if (it == wanted.end())
            wanted.push_back({kind, 1});
        else
            ++it->second;
    }
    // play() pads a short board but does not trim a long one, so more kinds than open slots would
    // push the locked slots out of place.
    ASSERT_LE(static_cast<int>(wanted.size()), open);
    std::vector<KeySlotData> slots;
    for (auto [kind, count] : wanted) slots.push_back({true, std::vector<int>(count, kind)});
    // Starting at zero dollars makes the final balance equal to the box's reward alone.
    play(slots, 0);
    game.seconds(1.0);  // the box slides in beside the board
    // Read while the first box still stands, because the dump shows its successor once it has
    // opened.
    const int money = game.game()["box"]["money"].get<int>();
    const int index = game.game()["predefinedBoxIndex"].get<int>();

    // Slot j holds the keys of wanted[j]: the first tap picks up its run and the tap on the box
    // hands it over.
    for (size_t j = 0; j < wanted.size(); ++j) {
        ASSERT_TRUE(game.tap(slotName(static_cast<int>(j)))) << game.why();
        ASSERT_TRUE(game.tap("Box")) << game.why();
        game.seconds(1.0);
    }
    EXPECT_TRUE(game.game()["box"]["locks"].empty());  // every lock has its key
    game.seconds(4.0);
    const json after = game.game();
    EXPECT_FLOAT_EQ(after["balances"]["Dollar"].get<float>(), static_cast<float>(money));
    EXPECT_EQ(kktest::customEvents(game, "unlocked_box_").size(), 1u);
    EXPECT_EQ(kktest::customEvents(game, "unlocked_box_")[0]["level"], 1);
    EXPECT_EQ(after["predefinedBoxIndex"], index + 1);
    ASSERT_TRUE(after["box"].is_object());
    EXPECT_FALSE(after["box"]["locks"].empty());  // the next box stands beside the board
    for (size_t j = 0; j < wanted.size(); ++j) EXPECT_TRUE(after["slots"][j]["keys"].empty());
}

// Plays a little: a move, a get-key press and a merge when one is ready, letting every
// animation land.
void playALittle(GameHarness& game) {
    // Results are ignored on purpose of use here: no legal move, or a button that is not
    // interactable, simply leaves that step out.
    if (auto move = findMove(game.game())) {
        game.tap(slotName(move->from));
        game.tap(slotName(move->to));
        game.seconds(1.5);
    }
    game.click("GetKeyButton");
    game.seconds(1.5);
    game.click("MergeButton");
    game.seconds(3.0);
}

TEST(GameEndToEnd, PauseResumeAndQuitSaveWhatARelaunchRestores) {
    struct Case {
        const char* what;
        std::function<void(GameHarness&)> leave;
    };
    // The cases differ only in how the game is left; each gets a harness of its own, so no case
    // starts from the progress of the one before.
    const Case cases[] = {
        {"paused", [](GameHarness& g) { g.pause(); }},
        {"paused and resumed",
         [](GameHarness& g) {
             g.pause();
             g.resume();
         }},
        {"quit", [](GameHarness& g) { g.quit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game(GameHarness::afterTutorial());
        playALittle(game);
        const json before = kktest::persistent(game.game());
        c.leave(game);
        ASSERT_TRUE(game.relaunch()) << game.why();
        EXPECT_EQ(kktest::persistent(game.game()), before);
    }
}

TEST(GameEndToEnd, WithoutASavingMomentEveryDecidedActionSurvives) {
    GameHarness game{GameHarness::afterTutorial()};
    playALittle(game);
    const json played = kktest::persistent(game.game());
    // The test calls neither pause nor quit before this, so the relaunch finds only what was saved
    // during play.
    ASSERT_TRUE(game.relaunch());
    // Each move, merge and feed was saved with its balances the moment it was decided.
    EXPECT_EQ(kktest::persistent(game.game()), played);
}

}  // namespace
