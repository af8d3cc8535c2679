// `--simulate`: seeded autoplay games in parallel processes, their series and the report page.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "simulation/GameSaveFolder.h"
#include "simulation/SimulatedGame.h"
#include "simulation/SimulationReport.h"
#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the game executable with `--simulate` and checks the exit code, the printed text and the
// report folder it leaves, then tests the save folder and the report's arithmetic directly in the
// test process. The process tests share one fixture: a child runs inside the test's temporary
// folder, its result comes back as a SimRun, and the relative report paths are then read from that
// same folder. Several runs in one test can therefore build on each other's reports. The report
// tests at the end need no process, since their input is small enough to work out by hand.
struct SimRun {
    int exitCode = -1;
    std::string out, err;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own empty folder,
// while the runs within one test share it.
class SimulationTest : public testing::Test {
  protected:
    kktest::TempDir dir;

    // Puts the source content folder in front of `args`, runs the game to its end and returns what
    // it left. The output is read only after wait(), when it is complete. It is copied into the
    // result because the next run in the same folder truncates the same two output files. A child
    // ended by a signal gives 128 plus the signal, and one that never started gives -1.
    SimRun simulate(std::vector<std::string> args) {
        std::vector<std::string> all{"--content-dir", KK_SOURCE_CONTENT_DIR};
        all.insert(all.end(), args.begin(), args.end());
        kktest::AppProcess app(dir.path(), all);
        SimRun r;
        r.exitCode = app.wait();
        r.out = app.out();
        r.err = app.err();
        return r;
    }

    // Counts overlapping matches too, because the search resumes one character after the last hit:
    // "aa" is found twice in "aaa".
    static size_t count(const std::string& text, const std::string& piece) {
        size_t n = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++n;
        return n;
    }
};

TEST_F(SimulationTest, PlaysEverySeedInItsOwnProcessAndWritesSeriesAndPage) {
    const SimRun r = simulate(
        {"--simulate", "3", "--seconds", "150", "--seed", "5", "--jobs", "2", "--report", "out"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Simulating 3 game(s) of 150 s, seeds 5 to 7, in 2 process(es)"),
              std::string::npos)
        << r.out;
    // Off a terminal the progress comes as a line per game.
    EXPECT_EQ(count(r.err, " done ("), 3u) << r.err;

    const fs::path games = dir / "out/games";
    for (std::uint64_t seed : {5, 6, 7}) {
        std::string error;
        const auto game = SimulatedGame::read(games, seed, error);
        ASSERT_TRUE(game) << error;
        // 150 seconds hold two whole minutes, and the last 30 seconds give no row. This must stop
        // the test on failure, as rows 0 and 1 are indexed below.
        ASSERT_EQ(game->rows.size(), 2u) << "a row per whole simulated minute";
        EXPECT_EQ(game->rows[0][0], 1.0);
        EXPECT_EQ(game->rows[1][0], 2.0);
        for (const char* column :
             {"dollars", "gems", "unlocked_kinds", "lowest_dealt_kind", "highest_key_on_board",
              "merges", "combos", "boxes_opened", "box_money", "slots_bought", "get_key_presses",
              "get_key_money", "shuffles", "idle_seconds"})
            EXPECT_GE(game->column(column), 0) << column;
        // Two minutes of sensible play merge and open boxes; totals never shrink.
        const auto at = [&](int row, const char* column) {
            // A row starts with the minute, which `columns` does not list, so the column at index
            // 0 has its value at index 1 of the row.
            return game
                ->rows[static_cast<size_t>(row)][static_cast<size_t>(game->column(column)) + 1];
        };
        EXPECT_GT(at(1, "merges"), 0.0);
        EXPECT_GE(at(1, "merges"), at(0, "merges"));
        EXPECT_GT(at(1, "boxes_opened"), 0.0);
        // The column holds the idle seconds of one minute, not a running total, so 60 is its
        // ceiling.
        EXPECT_LE(at(0, "idle_seconds"), 60.0);
        // Calling front() on an empty list is undefined, so an empty one has to end the test here.
        ASSERT_FALSE(game->milestones.empty());
        EXPECT_EQ(game->milestones.front().name, "first merge");
    }
    const auto run = nlohmann::json::parse(kktest::readFile(dir / "out/run.json"));
    EXPECT_EQ(run["games"], 3);
    EXPECT_EQ(run["firstSeed"], 5);
    EXPECT_TRUE(run["failedSeeds"].empty());
    const auto summary = nlohmann::json::parse(kktest::readFile(dir / "out/summary.json"));
    EXPECT_TRUE(summary["firstMergeSeconds"].is_number());

    // The page stands alone: nothing is fetched, every series has its chart.
    const std::string page = kktest::readFile(dir / "out/index.html");
    EXPECT_EQ(page.find("http://"), page.find("http://www.w3.org/2000/svg"));
    EXPECT_EQ(page.find("https://"), std::string::npos);
    EXPECT_EQ(page.find(" src="), std::string::npos);
    std::string error;
    const auto game = SimulatedGame::read(games, 5, error);
    ASSERT_TRUE(game);
    EXPECT_EQ(count(page, "<svg class=\"chart-svg\""), game->columns.size());
    EXPECT_NE(page.find("first box opened"), std::string::npos);
    EXPECT_NE(page.find("slot 1 bought"), std::string::npos);
}

TEST_F(SimulationTest, TheSameSeedPlaysTheSameGameWhateverProcessItLandsIn) {
    // Seeds 11 and 12 are played here, so seed 12 is the second game of this run and the only game
    // of the next.
    ASSERT_EQ(simulate({"--simulate", "2", "--seconds", "60", "--seed", "11", "--jobs", "2",
                        "--report", "a"})
                  .exitCode,
              0);
    ASSERT_EQ(
        simulate({"--simulate", "1", "--seconds", "60", "--seed", "12", "--report", "b"}).exitCode,
        0);
    EXPECT_EQ(kktest::readFile(dir / "a/games/12.csv"), kktest::readFile(dir / "b/games/12.csv"));
    EXPECT_EQ(kktest::readFile(dir / "a/games/12-milestones.csv"),
              kktest::readFile(dir / "b/games/12-milestones.csv"));
    // Without this, a game that ignored its seed would pass the comparisons above.
    EXPECT_NE(kktest::readFile(dir / "a/games/11.csv"), kktest::readFile(dir / "a/games/12.csv"));
}

TEST_F(SimulationTest, ComparesWithAnEarlierReportOrAnotherContentFolder) {
    ASSERT_EQ(simulate({"--simulate", "2", "--seconds", "60", "--report", "before"}).exitCode, 0);
    // A report folder is read as it is.
    SimRun r = simulate(
        {"--simulate", "2", "--seconds", "60", "--report", "after", "--compare", "before"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string page = kktest::readFile(dir / "after/index.html");
    EXPECT_GT(count(page, "class=\"median compare\""), 0u);
    EXPECT_NE(page.find("compared run"), std::string::npos);
    // A content folder is played with the same seeds beside the report.
    r = simulate({"--simulate", "1", "--seconds", "60", "--report", "other", "--compare",
                  KK_SOURCE_CONTENT_DIR});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "other/compare/games/1.csv"));
    // Both sides play the same content with the same seed, 1 when none is given, so the files must
    // match byte for byte.
    EXPECT_EQ(kktest::readFile(dir / "other/compare/games/1.csv"),
              kktest::readFile(dir / "other/games/1.csv"));
    // Anything else is refused before a game is played.
    r = simulate(
        {"--simulate", "1", "--seconds", "60", "--report", "x", "--compare", dir.path().string()});
    // Exit code 2 marks refused arguments, while a run whose games all fail ends with 1. The
    // folder given here exists and holds report folders, but is not one itself.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("neither a report folder"), std::string::npos) << r.err;
}

// Designer data the game refuses stops every game at its start: no game was played, so the run
// fails and says why, instead of a report of empty games.
TEST_F(SimulationTest, DesignerDataThatStopsTheGameFailsTheRunAndSaysWhy) {
    // The content is copied so that the broken value never touches the source folder. The run
    // below starts AppProcess itself, since simulate() would pass the source folder.
    const fs::path content = dir / "content";
    fs::copy(KK_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    nlohmann::json keys = nlohmann::json::parse(kktest::readFile(content / "keys.json"));
    keys["selectedAnimTime"] = 0;
    kktest::writeFile(content / "keys.json", keys.dump());

    kktest::AppProcess app(dir.path(), {"--content-dir", content.string(), "--simulate", "2",
                                        "--seconds", "60", "--jobs", "2", "--report", "out"});
    EXPECT_EQ(app.wait(), 1) << app.err();
    // Two games are asked for and each reports the refused value once.
    EXPECT_EQ(count(app.err(), "selectedAnimTime: must be between"), 2u) << app.err();
    EXPECT_NE(app.err().find("no game could be played"), std::string::npos) << app.err();
    // run.json is written even when no game could be played, and lists both seeds as failed.
    const auto run = nlohmann::json::parse(kktest::readFile(dir / "out/run.json"));
    EXPECT_EQ(run["failedSeeds"].size(), 2u);
}

TEST(GameSaveFolder, EachGameGetsAFolderNobodyElseCouldNameOrOpenAndItGoesWithTheGame) {
    kktest::TempDir temp;
    const char* before = std::getenv("TMPDIR");
    // Copied because the setenv below may invalidate the pointer; afterwards `before` only tells
    // whether the variable was set at all.
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", temp.path().c_str(), 1);
    std::string error;
    std::optional<GameSaveFolder> first = GameSaveFolder::Make(error);
    std::optional<GameSaveFolder> second = GameSaveFolder::Make(error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_NE(first->path(), second->path());
    EXPECT_EQ(first->path().parent_path(), temp.path());
    // Only the owner may read, write or enter the folder, whatever the umask of the test run.
    EXPECT_EQ(fs::status(first->path()).permissions() & fs::perms::all, fs::perms::owner_all);
    const fs::path folder = first->path();
    // The temporary stream closes at the end of this statement, so the folder holds a finished
    // file when it is removed.
    std::ofstream(folder / "save.db") << "a game's save";
    first.reset();
    EXPECT_FALSE(fs::exists(folder)) << "the game's save is removed with its folder";
    // Ending one game must leave the folder of another alone.
    EXPECT_TRUE(fs::exists(second->path()));

    // No temporary folder to make it in: a clear reason, nothing made elsewhere.
    ::setenv("TMPDIR", (temp.path() / "missing").c_str(), 1);
    EXPECT_FALSE(GameSaveFolder::Make(error));
    EXPECT_FALSE(error.empty());
    if (before)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST(SimulationReport, QuantilesInterpolateAndKeepGamesThatNeverGotThereLast) {
    EXPECT_EQ(SimulationReport::quantile({}, 0.5), 0.0);
    // The input need not be sorted. The position is 0.5 * (4 - 1) = 1.5, halfway between the
    // sorted values 2 and 3.
    EXPECT_EQ(SimulationReport::quantile({4.0, 1.0, 3.0, 2.0}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(SimulationReport::quantile({0.0, 10.0}, 0.1), 1.0);
    EXPECT_EQ(SimulationReport::quantile({5.0, 1.0, 3.0}, 1.0), 5.0);
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity stands for a game that never reached the point. Interpolating between two of them
    // must not compute inf - inf, which is NaN.
    EXPECT_EQ(SimulationReport::quantile({1.0, inf, inf}, 0.5), inf);
    // The position is exactly 1, so the infinite neighbour must have no part in the result: even 0
    // * inf would make it NaN.
    EXPECT_EQ(SimulationReport::quantile({1.0, 2.0, inf}, 0.5), 2.0);
}

// Two made-up games of 10 minutes: the figures the economy is tuned against come out of them.
TEST(SimulationReport, KeyFiguresAreMediansOverTheGames) {
    SimulationRunData run;
    run.info.games = 3;
    for (int g = 0; g < 3; ++g) {
        GameSeries game;
        game.seed = static_cast<std::uint64_t>(g + 1);
        game.columns = {"dollars", "actions", "idle_seconds", "unlocked_kinds", "slots_left"};
        for (int m = 1; m <= 10; ++m) {
            const double actions =
                (g == 2 && m >= 9) ? 0.0 : 40.0;  // the third game stalls at the end
            // The minute comes first, then the values in the order of `columns`. `m / 4` is an
            // integer division, so the unlocked kinds step from 3 to 4 at minute 4 and to 5 at
            // minute 8.
            game.rows.push_back(
                {double(m), 100.0 * m * (g + 1), actions, 60.0 - actions, 3.0 + m / 4, 2.0});
        }
        game.milestones = {{"first merge", 5.0 + g},
                           {"first box opened", 20.0 + 20.0 * g},
                           {"kind 4 unlocked", 60.0},
                           {"kind 5 unlocked", 60.0 + 240.0 * (g + 1)}};
        // The second game never buys a slot, so its time has to count as later than any other.
        if (g != 1) game.milestones.push_back({"slot 1 bought", 100.0});
        run.games.push_back(game);
    }
    const SimulationKeyFigures f = SimulationReport::keyFigures(run);
    EXPECT_EQ(f.horizonMinutes, 10.0);
    EXPECT_DOUBLE_EQ(*f.firstMergeSeconds, 6.0);
    EXPECT_DOUBLE_EQ(*f.firstBoxSeconds, 40.0);
    // The sorted times are 100, 100 and infinity, so the median is still finite.
    EXPECT_DOUBLE_EQ(*f.firstSlotSeconds, 100.0);  // two of three games bought one
    // Unlocks at 1 and 5, 9 or 13 minutes: the longest waits are 5, 8 and 9 minutes.
    EXPECT_DOUBLE_EQ(f.longestUnlockWaitMinutes, 8.0);
    EXPECT_EQ(f.minutesWithoutAction, 0.0);  // only one game of three had any
    // The stalled game idles 60 seconds in its last two minutes, but the other two stay at 60 - 40
    // = 20, which the median keeps.
    EXPECT_EQ(f.mostIdleSecondsInAMinute, 20.0);
    // At minute 10 the games hold 1000, 2000 and 3000 dollars.
    EXPECT_EQ(f.dollarsAtHorizon, 2000.0);
    EXPECT_EQ(f.slotsLeftAtHorizon, 2.0);
}

}  // namespace
