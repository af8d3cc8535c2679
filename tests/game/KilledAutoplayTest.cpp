// The game played by its autoplay player in a child process (as the executable plays it) and
// killed with SIGKILL at many moments.
// What a relaunch on the save it leaves shows (board, box, balances, progression) must be a
// moment the same game (same seed, same player) really had with its board at rest: the test
// plays that game itself, in process, and collects every such moment. Never money from after
// an action with the board from before it, never half a save.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "GameHarnessSupport.h"
#include "autoplay/SensiblePlayerPolicy.h"
#include "board/Grid.h"
#include "board/KeySlot.h"
#include "economy/CurrencyManager.h"
#include "frontend/headless/AutoplayDriver.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/LaunchOptions.h"
#include "frontend/headless/PlayerInput.h"
#include "game/GameScenes.h"
#include "platform/Platform.h"
#include "platform/SaveStore.h"
#include "platform/Scenes.h"
#include "platform/StateSections.h"
#include "support/GameLaunch.h"
#include "support/KillHarness.h"
#include "support/TempDir.h"
#include "support/TutorialSave.h"

namespace {

using nlohmann::json;

constexpr std::uint64_t kSeed = 5;
constexpr int kFrames = 12000;

LaunchOptions options(const std::filesystem::path& saveDir) {
    LaunchOptions o = kktest::gameLaunch(saveDir, kSeed);
    o.headless = true;
    return o;
}

constexpr int kGameScene = 2;

json gameSection() {
    return platform::stateSections().collect().value("game", json());
}

// Nothing on the board moves or merges: what it shows is what the player has. (The box may be
// between two boxes.)
bool atRest() {
    const Grid* grid = Grid::Existing();
    if (!grid) return false;
    for (const auto& s : grid->allKeySlotList)
        if (!s || (s->isUnlocked && !s->IsAvailable())) return false;
    return true;
}

// A moment as a relaunch shows it. The standing box is left out: a relaunch between two boxes
// brings the next one at once (and deals a box made by rule anew); where the sequence stands
// is kept.
std::string momentOf(const json& game) {
    json view = kktest::persistent(game);
    view.erase("box");
    return view.dump();
}

// Every moment at rest of `kestrune-keys --autoplay --seed 5`, by playing the same game the
// way its autoplay run does (HeadlessRun's loop).
std::set<std::string> momentsOfPlay() {
    std::set<std::string> moments;
    kktest::TempDir dir;
    kktest::markTutorialCompleted(dir.path());
    GameHost host(options(dir.path()), registerGameScenes);
    PlayerInput input(host.input());
    if (!host.boot()) return moments;
    SensiblePlayerPolicy policy;
    auto look = [&] {
        if (platform::scenes().activeSceneBuildIndex() != kGameScene || !atRest()) return;
        moments.insert(momentOf(gameSection()));
    };
    AutoplayDriver driver(policy, input);
    for (int f = 0; f < kFrames;)
        driver.tap([&] {
            host.frame();
            ++f;
            look();
        });
    // A kill while the run closes (its last action still animating) leaves that action's
    // outcome: the moment the board then settles on.
    for (int i = 0; i < 600 && !atRest(); ++i) host.frame();
    look();
    return moments;
}

// The moment a relaunch on the folder shows; empty when the game scene never came up.
std::string relaunchMoment(const std::filesystem::path& saveDir) {
    GameHost host(options(saveDir), registerGameScenes);
    if (!host.boot()) return "";
    for (int i = 0; i < 120 && platform::scenes().activeSceneBuildIndex() != kGameScene; ++i)
        host.frame();
    host.frame();
    if (platform::scenes().activeSceneBuildIndex() != kGameScene) return "";
    return momentOf(gameSection());
}

// The autoplay run in a process of its own on a fresh folder, SIGKILLed once `saves` saves
// were committed (unless it ends first); what a relaunch on its folder then shows.
struct KilledRun {
    kktest::KillHarness::Run run;
    std::string moment;
};

KilledRun playAndKill(int saves, std::chrono::milliseconds patience = std::chrono::seconds(20)) {
    kktest::TempDir dir;
    kktest::markTutorialCompleted(dir.path());
    kktest::KillHarness harness(dir.path(), kFrames);
    KilledRun out;
    out.run = harness.killAfter(kSeed, saves, patience);
    out.moment = relaunchMoment(dir.path());
    return out;
}

TEST(KilledAutoplay, EveryRelaunchAfterASigkillShowsOneMomentOfPlay) {
    const std::set<std::string> moments = momentsOfPlay();
    ASSERT_GT(moments.size(), 50u) << "the reference game hardly came to rest";
    // A whole run first: its exit save is a moment too, and the saves it commits spread the
    // kills over the run. Each kill comes once so many saves were committed (the game plays on
    // for as long as the signal takes to land), whatever the speed of the build and machine.
    const KilledRun whole = playAndKill(std::numeric_limits<int>::max(), std::chrono::minutes(5));
    ASSERT_FALSE(whole.run.killed) << "the whole run did not end";
    ASSERT_FALSE(whole.moment.empty()) << "the relaunch did not reach the game";
    EXPECT_TRUE(moments.count(whole.moment)) << "no moment of play: " << whole.moment;
    ASSERT_GT(whole.run.commits, 50) << "the run saved too little to spread kills over";
    const double fractions[] = {0.0, 0.02, 0.05, 0.1, 0.15, 0.2, 0.3,
                                0.4, 0.5,  0.6,  0.7, 0.8,  0.9, 0.97};
    int killed = 0;
    for (double f : fractions) {
        const int saves = std::max(1, static_cast<int>(f * static_cast<double>(whole.run.commits)));
        SCOPED_TRACE("killed after " + std::to_string(saves) + " saves of " +
                     std::to_string(whole.run.commits));
        const KilledRun run = playAndKill(saves);
        if (!run.run.killed) continue;  // it had finished: no kill to look at
        ++killed;
        ASSERT_FALSE(run.moment.empty()) << "the relaunch did not reach the game";
        EXPECT_TRUE(moments.count(run.moment)) << "no moment of play: " << run.moment;
    }
    EXPECT_GE(killed, 5) << "too few runs were killed before they finished";
}

}  // namespace
