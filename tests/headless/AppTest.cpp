// The kestrune-keys executable end to end: exit codes and messages of whole runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace {

// The exit code starts at -1, which none of the runs here expects, so an unfilled result cannot
// pass for a success.
struct AppRun {
    int exitCode = -1;
    std::string out, err;
};

class AppTest : public testing::Test {
  protected:
    kktest::TempDir dir;

    // Runs the executable in the scratch folder, headless whatever the machine (AppProcess).
    AppRun run(std::vector<std::string> args) {
        // Common options go in front of the test's own. The save folder lies inside the scratch
        // folder, so runs neither read nor change real saves and each test starts without any.
        args.insert(args.begin(), {"--quiet", "--save-dir", (dir / "save").string()});
        kktest::AppProcess app(dir.path(), args);
        AppRun r;
        // Waits for the process to end before collecting its output, so both streams are complete.
        r.exitCode = app.wait();
        r.out = app.out();
        r.err = app.err();
        return r;
    }
};

TEST_F(AppTest, BoundedHeadlessRunDumpsItsStateAndReportsFramesPerSecond) {
    AppRun r =
        run({"--headless", "--frames", "5", "--seed", "9", "--dump", "end.json", "--report-fps"});
    // Stops here on failure, since the dump parsed next may not exist after a failed run. Relative
    // names such as end.json resolve in the scratch folder, where the process runs.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto state = nlohmann::json::parse(kktest::readFile(dir / "end.json"));
    EXPECT_EQ(state["frame"], 5);
    EXPECT_EQ(state["seed"], 9);
    EXPECT_NE(r.out.find("Headless: 5 frames in "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frames per second"), std::string::npos) << r.out;
}

TEST_F(AppTest, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
    // Leaves out --headless on purpose: the run must fall back by itself, still succeed, and
    // honour --frames and --dump.
    AppRun r = run({"--frames", "2", "--dump", "end.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("No display found; running headless."), std::string::npos) << r.err;
    EXPECT_EQ(nlohmann::json::parse(kktest::readFile(dir / "end.json"))["frame"], 2);
}

// Three outcomes with different codes: 0 when every expectation holds, 1 when one fails, 2 when
// the script cannot be understood. Messages give the script line counted from 1, so the second
// line is reported as :2.
TEST_F(AppTest, ScriptsPassOrStopWithTheLineAndANonZeroCode) {
    kktest::writeFile(dir / "good.kks", "frames 3\nexpect frame == 3\ndump good.json\n");
    AppRun good = run({"--headless", "--script", "good.kks"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NE(good.err.find("good.kks: 3 command(s) run, 1 expectation(s) held"), std::string::npos)
        << good.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "good.json"));

    kktest::writeFile(dir / "failing.kks", "frames 3\nexpect frame > 3\n");
    AppRun failing = run({"--headless", "--script", "failing.kks"});
    EXPECT_EQ(failing.exitCode, 1);
    EXPECT_NE(failing.err.find("failing.kks:2: expectation failed"), std::string::npos)
        << failing.err;

    kktest::writeFile(dir / "bad.kks", "frames 3\njump\n");
    // The first command is valid, yet no dump may appear: the whole script is checked before the
    // game runs.
    AppRun bad = run({"--headless", "--script", "bad.kks", "--dump", "never.json"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("bad.kks:2: unknown command 'jump'"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "never.json")) << "a bad script costs no run";
}

TEST_F(AppTest, BadCommandLinesExitNonZeroWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* fragment;
    };
    // Each case expects code 2 and only a fragment of the message, so the rest of the wording can
    // change freely.
    for (const Case& c :
         {Case{{"--headless", "--frames", "-3"}, 2, "--frames must be a whole number from 0 to"},
          Case{{"--headless", "--script", "missing.kks"}, 2, "cannot read script missing.kks"},
          Case{{"--headless", "--unknown"}, 2, "--unknown"}}) {
        AppRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    }
}

// A quiet run copies no log line to stderr, yet wrong designer data must still say which file,
// field and value stopped the start.
TEST_F(AppTest, AQuietRunStoppedByWrongDesignerDataSaysWhy) {
    const std::filesystem::path content = dir / "content";
    // Works on a copy, so the broken value never reaches the source content that other tests read.
    std::filesystem::copy(KK_SOURCE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    nlohmann::json keys = nlohmann::json::parse(kktest::readFile(content / "keys.json"));
    // Zero is a well-formed number but outside the allowed range, so it is the range check that
    // has to stop the start, not the JSON parser.
    keys["selectedAnimTime"] = 0;
    kktest::writeFile(content / "keys.json", keys.dump());

    AppRun r = run({"--headless", "--frames", "5", "--content-dir", content.string()});
    // Code 3 sets wrong content apart from a bad command line or script, which gives 2.
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("keys.json: selectedAnimTime: must be between"), std::string::npos)
        << r.err;
}

}  // namespace
