// The autoplay player reads the board straight off the game; what it reads must be what the
// state dump's `game` section says whenever the board is at rest, and what does not wait on
// an animation (balances, buttons, lifted runs, which slots take taps) at every moment of real
// play (moving keys, lifted runs, boxes opening, the tutorial). While keys fly the dump shows
// what was decided, the board what is on screen.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "autoplay/AutoplayBoard.h"
#include "autoplay/SensiblePlayerPolicy.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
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

// What of a board does not wait on an animation.
std::string describeUnanimated(const AutoplayBoard& b) {
    std::ostringstream s;
    for (const auto& slot : b.slots)
        s << "[" << slot.unlocked << slot.available << slot.completed << " s" << slot.selected
          << "]";
    s << " $" << b.dollars << " g" << b.gems << " key" << b.getKeyInteractable << " shuffle"
      << b.shuffleShown;
    return s.str();
}

// No slot animating and no box opening: what was decided is what is on screen.
bool atRest(const AutoplayBoard& b) {
    for (const auto& slot : b.slots)
        if (slot.unlocked && !slot.available) return false;
    const BoxGenerator* boxes = BoxGenerator::Existing();
    return !(boxes && boxes->spawnedBox && boxes->spawnedBox->IsOpening());
}

TEST(AutoplayBoardReader, ReadsWhatTheStateDumpShowsThroughoutPlay) {
    kktest::GameHarness game;  // a fresh save: the tutorial first, then free play
    ASSERT_GT(game.host().framesRun(), 0) << game.why();
    SensiblePlayerPolicy policy;
    AutoplayBoardReader reader;
    AutoplayBoard direct;  // one board read over and over, as the player does
    int compared = 0, comparedUnanimated = 0;
    AutoplayDriver driver(policy, game.input());
    for (int frame = 0; frame < 3 * 60 * 60; ++frame) {
        driver.tap([&] { game.host().frame(); });
        if (frame % 7 != 0) continue;  // the dump is dear; every seventh frame meets every phase
        const auto fromDump = AutoplayBoard::FromGameSection(game.game(), noLockIndex);
        const bool read = reader.Read(direct, noLockIndex);
        ASSERT_EQ(fromDump.has_value(), read) << "frame " << frame;
        if (!read) continue;
        ASSERT_EQ(describeUnanimated(direct), describeUnanimated(*fromDump)) << "frame " << frame;
        ++comparedUnanimated;
        if (!atRest(direct)) continue;
        ASSERT_EQ(describe(direct), describe(*fromDump)) << "frame " << frame;
        ++compared;
    }
    EXPECT_GT(comparedUnanimated, 1000);
    EXPECT_GT(compared, 200);
    EXPECT_GT(policy.counters().merges, 10) << policy.summary();
    EXPECT_GT(policy.counters().boxesOpened, 1) << policy.summary();
}

}  // namespace
