// Autoplay killed with SIGKILL at random moments, relaunched on the same save each time: every
// relaunch opens the save in place (nothing moved aside), the file passes SQLite's integrity
// check, and it holds every value committed before each kill. Some kills land while a save or a
// whole action's transaction is being committed: the file holds all of it or none, and the
// relaunch after it goes on from whichever it is.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "support/KillHarness.h"
#include "support/SaveFile.h"
#include "support/TempDir.h"
#include "support/TutorialSave.h"

namespace {

namespace fs = std::filesystem;

TEST(KillTest, EveryRelaunchAfterAKillHoldsWhatWasCommitted) {
    kktest::TempDir dir;
    const fs::path saves = dir / "save";
    kktest::markTutorialCompleted(saves);  // autoplay plays freely
    kktest::KillHarness harness(saves);
    std::mt19937 random(20261223);  // fixed: a failure replays
    int total = 0;
    for (int kill = 0; kill < 15; ++kill) {
        // In threes: a kill after a random count of saves, one while a commit is on its way,
        // and one right after the next relaunch's first save, before it wrote much again.
        const int after = std::uniform_int_distribution<int>(1, 60)(random);
        // The kill lands on the count of saves; the patience only ends a run that stopped saving,
        // so a slow machine (two cores, the sanitizers) kills at the same counts as a fast one.
        const kktest::KillHarness::Run run =
            harness.killAfter(static_cast<std::uint64_t>(kill + 1), kill % 3 == 2 ? 1 : after,
                              std::chrono::seconds(60), kill % 3 == 1);
        ASSERT_TRUE(run.killed) << "kill " << kill << ": the game ended on its own";
        total += run.commits;
        const auto problems = harness.check(kktest::SaveFile::read(saves / "save.sqlite"));
        EXPECT_TRUE(problems.empty())
            << "kill " << kill << " after " << run.commits << " saves: " << problems.size()
            << " problem(s), first: " << (problems.empty() ? "" : problems.front());
        for (const auto& entry : fs::directory_iterator(saves))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                << "kill " << kill << ": the save was moved aside as " << entry.path().filename();
    }
    EXPECT_GT(total, 30) << "the runs saved too little to tell anything";
    EXPECT_GE(harness.committedKeys(), 2u);
}

}  // namespace
