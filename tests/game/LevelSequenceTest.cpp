/*
 * Checks how a saved play counter becomes the index of the level to play, on the first pass and
 * when the sequence loops, with levels switched off by the remote record. Each case gets a fresh
 * engine whose scene saves the counter, then sets up the remote record, then the level manager, in
 * that order, so the manager finds both in place. The test asks the manager for the index and
 * reads back the loop start and the level count. The remote record numbers levels from 1, while
 * the resulting index starts at 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "flow/LevelManagerSOMode.h"
#include "foundation/Keys.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "services/RemoteConfigData.h"
#include "support/TestEngine.h"

namespace {

using Kestrune::RemoteConfig::LevelConfig;
using Kestrune::RemoteConfig::LevelConfigRemoteData;
using Kestrune::RemoteConfig::RemoteConfigData;
using Kestrune::SaveManager::Keys;

// An asset-mode level manager whose level calculation the test can call.
class ProbeLevelManager
    : public platform::Cloneable<ProbeLevelManager, Managers::LevelManagerSOMode> {
  public:
    using LevelManager::CalculatedCurrentLevel;
};

struct LevelCase {
    const char* what;
    int levels;
    LevelConfigRemoteData record;
    int counter;                  // saved "playedLevelCount"; "currentLevel" moves with it
    std::optional<int> expected;  // the level index, none when no level is in play
    // The loop start as the remote data holds it after the calculation. One outside the levels is
    // replaced by 1: with ten levels, 12, 0 and -4 all become 1.
    int expectedLoopFrom;
    int expectedMax;
};

// A manager over `levels` levels with the remote level record, counters as saved.
class LevelSequence : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelSequence, GivesTheLevelIndexOfTheCounter) {
    const LevelCase& c = GetParam();
    kktest::TestEngine app;
    ProbeLevelManager* lm = nullptr;
    app.addScene(0, "Levels", [&] {
        // Written before either object is created, so the manager sees this case's counter when it
        // is switched on.
        platform::saveStore().saveInt(Keys::PLAYED_LEVEL_COUNT, c.counter);
        platform::saveStore().saveInt(Keys::CURRENT_LEVEL, c.counter);
        auto remote = platform::scenes().createObject("RemoteConfigData");
        // Kept inactive until its record is filled in, so that switching it on happens with the
        // final data. The manager below is built the same way for its level list.
        remote->setActive(false);
        remote->addComponent<RemoteConfigData>().levelConfig.value = c.record;
        remote->setActive(true);
        auto o = platform::scenes().createObject("LevelManagerSOMode");
        o->setActive(false);
        lm = &o->addComponent<ProbeLevelManager>();
        // Default entries are enough, since the calculation is tested on how many levels there are
        // and not on their content.
        lm->allLevels.resize(static_cast<size_t>(c.levels));
        o->setActive(true);
    });
    app.loadScene(0);
    // Set inside the scene's builder, so null here would mean that the scene was never built.
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(lm->CalculatedCurrentLevel(), c.expected) << c.what;
    EXPECT_EQ(RemoteConfigData::I().levelConfig.value.levelToLoopFrom, c.expectedLoopFrom)
        << c.what;
    EXPECT_EQ(lm->MaxLevelCount(), c.expectedMax) << c.what;
}

// Each entry pairs a level number, counted from 1, with whether that level is enabled.
LevelConfigRemoteData loopFrom(int level, std::vector<LevelConfig> off = {}) {
    LevelConfigRemoteData r;
    r.levelToLoopFrom = level;
    r.levelConfigs = std::move(off);
    return r;
}

// With ten levels and a loop from 3, counters 0 to 9 are the first pass. The loop then covers
// levels 3 to 10, eight of them, at indices 2 to 9. Counter 10 gives index 2, 17 gives 9, and 18
// is eight steps past 10, so it is back at 2. With levels 4 and 7 off, counter 3 passes over index
// 3 and gives 4.
INSTANTIATE_TEST_SUITE_P(
    Counters, LevelSequence,
    ::testing::Values(LevelCase{"first pass", 10, loopFrom(3), 9, 9, 3, 10},
                      LevelCase{"first loop", 10, loopFrom(3), 10, 2, 3, 10},
                      LevelCase{"loop goes on", 10, loopFrom(3), 11, 3, 3, 10},
                      LevelCase{"last of the loop", 10, loopFrom(3), 17, 9, 3, 10},
                      LevelCase{"loop again", 10, loopFrom(3), 18, 2, 3, 10},
                      LevelCase{"loop from the start", 10, loopFrom(1), 10, 0, 1, 10},
                      LevelCase{"loop start beyond the count", 10, loopFrom(12), 10, 0, 1, 10},
                      LevelCase{"loop start below 1", 10, loopFrom(0), 10, 0, 1, 10},
                      LevelCase{"negative loop start", 10, loopFrom(-4), 11, 1, 1, 10},
                      LevelCase{"levels 4 and 7 off, first pass", 10,
                                loopFrom(1, {{4, false}, {7, false}}), 3, 4, 1, 8},
                      LevelCase{"levels 4 and 7 off, last of the pass", 10,
                                loopFrom(1, {{4, false}, {7, false}}), 7, 9, 1, 8},
                      LevelCase{"an unknown level switched off", 10,
                                loopFrom(1, {{15, false}, {2, false}}), 1, 1, 1, 9},
                      // Levels 2 to 4 off with the loop starting at 9: counter 7 already loops, one
                      // level before the loop start; the floor keeps the position in range.
                      LevelCase{"loop start near the end with levels off", 10,
                                loopFrom(9, {{2, false}, {3, false}, {4, false}}), 7, 9, 9, 7},
                      LevelCase{"every level of the loop off", 10,
                                loopFrom(9, {{9, false}, {10, false}}), 8, std::nullopt, 9, 8},
                      LevelCase{"every level off", 2, loopFrom(1, {{1, false}, {2, false}}), 0,
                                std::nullopt, 1, 0},
                      LevelCase{"no level at all", 0, loopFrom(1), 0, std::nullopt, 1, 0}));

// The argument is an index: 3 asks about level 4, which is switched off. Level 1 has no entry in
// the record, and a level without one counts as enabled.
TEST(LevelConfigRemoteData, ChecksWhetherALevelIsEnabled) {
    LevelConfigRemoteData r = loopFrom(1, {{4, false}});
    EXPECT_FALSE(r.CheckIsLevelEnabled(3));
    EXPECT_TRUE(r.CheckIsLevelEnabled(0));
}

}  // namespace
