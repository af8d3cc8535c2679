// A new kind's first appearance is marked: a short banner with the key and its number, and the
// fanfare, once per kind (a relaunch never shows it again), one banner after another when a merge
// unlocks two, and never over the tutorial's pointers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/KeyGenerator.h"
#include "engine/Engine.h"
#include "engine/RecordingAudio.h"
#include "game/GameHarnessSupport.h"
#include "onboarding/OnboardingManager.h"
#include "platform/SaveStore.h"
#include "support/GameHarness.h"

namespace {

using kktest::GameHarness;

int numberOf(int kind) {
    return KeyGenerator::I().allKeyDataList.at(static_cast<size_t>(kind))->keyNumber;
}

int fanfares(GameHarness& game) {
    const auto& requests = game.engine().local().audio().requests();
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [](const auto& r) { return r.clipName == "fanfare"; }));
}

// Steps up to `seconds`, noting every banner seen in order (a key number each time one comes up).
std::vector<int> bannersWithin(GameHarness& game, double seconds) {
    std::vector<int> seen;
    nlohmann::json last = nullptr;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        game.frames(1);
        const nlohmann::json now = game.game()["newKindBanner"];
        if (now.is_number() && now != last) seen.push_back(now.get<int>());
        last = now;
    }
    return seen;
}

// A board past the tutorial with a complete slot of each kind in `kinds` (the fresh game has
// three kinds unlocked, so a slot of kind 2 or above merges into a kind never seen).
void boardOfCompleteSlots(GameHarness& game, const std::vector<int>& kinds) {
    const nlohmann::json start = game.game();
    std::vector<KeySlotData> board;
    for (const auto& s : start["slots"]) board.push_back({s["unlocked"].get<bool>(), {}});
    for (size_t i = 0; i < kinds.size(); ++i) board[i] = kktest::completed(kinds[i]);
    kktest::writeBoard(board);
}

TEST(NewKindBanner, AMergeIntoANewKindShowsItsKeyOnceWithTheFanfareAndNeverAgain) {
    struct Case {
        const char* what;
        std::vector<int> complete;  // kinds of the complete slots merged together
        std::vector<int> banners;   // kinds whose banner shows, in order
    };
    const Case cases[] = {
        {"a new kind", {2}, {3}},
        {"two new kinds in one merge, one banner after the other", {2, 3}, {3, 4}},
        {"a kind already unlocked", {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game{GameHarness::afterTutorial()};
        boardOfCompleteSlots(game, c.complete);
        ASSERT_TRUE(game.relaunch()) << game.why();
        game.seconds(1.0);
        EXPECT_TRUE(game.game()["newKindBanner"].is_null());
        game.engine().local().audio().clear();
        ASSERT_TRUE(game.click("MergeButton")) << game.why();
        std::vector<int> expected;
        for (int kind : c.banners) expected.push_back(numberOf(kind));
        EXPECT_EQ(bannersWithin(game, 8.0), expected);
        EXPECT_EQ(fanfares(game), static_cast<int>(c.banners.size()));
        EXPECT_TRUE(game.game()["newKindBanner"].is_null()) << "a banner stays short";

        // The unlock is saved with the merge: a new session has nothing to show again.
        ASSERT_TRUE(game.relaunch()) << game.why();
        game.engine().local().audio().clear();
        EXPECT_TRUE(bannersWithin(game, 3.0).empty());
        EXPECT_EQ(fanfares(game), 0);
    }
}

TEST(NewKindBanner, WaitsForTheEndOfTheTutorialEvenAcrossARelaunch) {
    GameHarness game;  // a fresh game: the tutorial runs
    ASSERT_FALSE(OnboardingManager::I().isOnboardCompleted);
    const int fresh = KeyGenerator::I().GetDefaultUnlockedItemCount();
    // The tutorial's merges unlocked a kind, and the game was closed before its end.
    platform::saveStore().saveInt("unlockedKeyNumber_", fresh + 1);
    ASSERT_TRUE(game.relaunch()) << game.why();
    EXPECT_TRUE(bannersWithin(game, 3.0).empty()) << "a banner over the tutorial's pointers";
    EXPECT_EQ(game.game()["newKindBannersWaiting"], 1);

    OnboardingManager::I().isOnboardCompleted = true;  // the tutorial's last step is done
    EXPECT_EQ(bannersWithin(game, 3.0), std::vector<int>{numberOf(fresh)});
    EXPECT_EQ(game.game()["newKindBannersWaiting"], 0);
}

}  // namespace
