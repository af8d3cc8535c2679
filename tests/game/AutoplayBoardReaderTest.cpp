// The autoplay player reads the board straight off the game; what it reads must be what the
// state dump's `game` section says, at every moment of real play (moving keys, lifted runs,
// boxes opening, the tutorial).

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "autoplay/AutoplayBoard.h"
#include "autoplay/SensiblePlayerPolicy.h"
#include "frontend/headless/AutoplayDriver.h"
#include "game/AutoplayBoardReader.h"
#include "support/GameHarness.h"

namespace {

std::optional<int> noLockIndex(int) {
    return std::nullopt;
}

// Both boards as one line each, so a difference shows where it is.
std::string describe(const AutoplayBoard& b) {
    std::ostringstream s;
    for (const auto& slot : b.slots) {
        s << "[" << slot.unlocked << slot.available << slot.completed << " s" << slot.selected
          << ":";
        for (int k : slot.keys) s << " " << k;
        s << "]";
    }
    s << " $" << b.dollars << " g" << b.gems << " key" << b.getKeyInteractable << " shuffle"
      << b.shuffleShown << " box" << b.hasBox << ":";
    for (int n : b.boxLockNumbers) s << " " << n;
    s << " u" << b.unlockedKeyNumber << " m" << b.minSpawnableKeyIndex << " p"
      << b.predefinedBoxIndex << " a" << b.algorithmBoxCount;
    return s.str();
}

TEST(AutoplayBoardReader, ReadsWhatTheStateDumpShowsThroughoutPlay) {
    kktest::GameHarness game;  // a fresh save: the tutorial first, then free play
    ASSERT_GT(game.host().framesRun(), 0) << game.why();
    SensiblePlayerPolicy policy;
    AutoplayBoardReader reader;
    AutoplayBoard direct;  // one board read over and over, as the player does
    int compared = 0;
    AutoplayDriver driver(policy, game.input());
    for (int frame = 0; frame < 3 * 60 * 60; ++frame) {
        driver.tap([&] { game.host().frame(); });
        if (frame % 7 != 0) continue;  // the dump is dear; every seventh frame meets every phase
        const auto fromDump = AutoplayBoard::FromGameSection(game.game(), noLockIndex);
        const bool read = reader.Read(direct, noLockIndex);
        ASSERT_EQ(fromDump.has_value(), read) << "frame " << frame;
        if (!read) continue;
        ASSERT_EQ(describe(direct), describe(*fromDump)) << "frame " << frame;
        ++compared;
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(policy.counters().merges, 10) << policy.summary();
    EXPECT_GT(policy.counters().boxesOpened, 1) << policy.summary();
}

}  // namespace
