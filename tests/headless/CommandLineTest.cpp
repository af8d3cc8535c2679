/*
 * Checks how command line arguments become launch options, or an error message and exit code. The
 * parse() helper passes string streams to CommandLine::parse, so the tests can inspect what would
 * be printed without starting a process. A result either holds options, and the run goes ahead, or
 * holds none, and exitCode says how to leave; --help takes the second way with a successful code.
 * Refused command lines are listed in one table that drives a single parameterized test.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/CommandLine.h"

namespace {

struct Parsed {
    CommandLineResult result;
    std::string out, err;
};

Parsed parse(std::vector<std::string> args) {
    std::ostringstream out, err;
    // The streams are filled during this call, so their text is copied into the result only
    // afterwards. "/default/content" is the content folder used when no --content-dir is given.
    Parsed p{CommandLine::parse(args, "/default/content", out, err), "", ""};
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLine, ReadsTheOptionsOfAHeadlessRun) {
    Parsed p = parse({"--headless", "--seconds", "2.5", "--seed", "42", "--save-dir", "/tmp/kk",
                      "--script", "a.kks", "--dump", "end.json", "--report-fps", "--quiet",
                      "--width", "360", "--height", "640"});
    ASSERT_TRUE(p.result.options) << p.err;
    const LaunchOptions& o = *p.result.options;
    EXPECT_TRUE(o.headless);
    // Only --seconds was given, so frames stays empty and frameLimit() works from the time: 2.5 s
    // at 60 frames per second make 150.
    EXPECT_FALSE(o.frames);
    EXPECT_EQ(o.frameLimit(), 150);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.saveDir, "/tmp/kk");
    // Comes from the default passed by parse(), as the arguments do not name a content folder.
    EXPECT_EQ(o.contentDir, "/default/content");
    EXPECT_EQ(o.script, "a.kks");
    EXPECT_EQ(o.dumpAtEnd, "end.json");
    EXPECT_TRUE(o.reportFps);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.width, 360);
    EXPECT_EQ(o.height, 640);
}

TEST(CommandLine, DefaultsLeaveTheRunUnboundedWithAFreshSeed) {
    Parsed p = parse({});
    ASSERT_TRUE(p.result.options);
    // No limit is an empty value, not 0; --frames accepts 0 as a count of its own.
    EXPECT_FALSE(p.result.options->frameLimit());
    EXPECT_FALSE(p.result.options->seedGiven);
    EXPECT_FALSE(p.result.options->headless);
    EXPECT_EQ(p.result.options->width, 540);
    EXPECT_EQ(p.result.options->height, 960);
}

TEST(CommandLine, HelpListsTheOptionsAndExitsCleanly) {
    Parsed p = parse({"--help"});
    // No options although nothing went wrong: a caller has to look at exitCode to tell help from a
    // mistake.
    EXPECT_FALSE(p.result.options);
    EXPECT_EQ(p.result.exitCode, kExitOk);
    for (const char* option : {"--headless", "--frames", "--seconds", "--seed", "--save-dir",
                               "--content-dir", "--script", "--autoplay", "--report-fps",
                               "--window", "--screenshot", "--width", "--height"})
        EXPECT_NE(p.out.find(option), std::string::npos) << option;
}

struct Bad {
    std::vector<std::string> args;
    // Text that must occur in the message; short enough to leave the rest of the wording free.
    const char* fragment;
};

class CommandLineBad : public testing::TestWithParam<Bad> {};

TEST_P(CommandLineBad, GivesAClearMessageAndTheBadCommandLineCode) {
    Parsed p = parse(GetParam().args);
    EXPECT_FALSE(p.result.options);
    EXPECT_EQ(p.result.exitCode, kExitBadCommandLine);
    EXPECT_NE(p.err.find(GetParam().fragment), std::string::npos) << p.err;
    // Whatever the mistake, the message also points to --help.
    EXPECT_NE(p.err.find("--help"), std::string::npos) << p.err;
}

// Rows are of four kinds: values out of range or unreadable, options that exclude each other,
// options that need another one, and paths that do not exist. Limits are tried just beyond the
// edge: 1000000001 frames is one too many, and 10000000.5 seconds is half a second too long. The
// argument of 5000 digits must be quoted in shortened form, ending in a count of the bytes left
// out. A valid --simulate needs both --seconds and --report, so the rows about its other conflicts
// give those two, leaving just one thing to complain about.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineBad,
    testing::Values(
        Bad{{"--frames", "-3"}, "--frames must be a whole number from 0 to 1000000000"},
        Bad{{"--frames", "ten"}, "--frames"}, Bad{{"--seconds", "-1"}, "--seconds must be"},
        Bad{{"--seconds", "inf"}, "--seconds must be"},
        Bad{{"--frames", "5", "--seconds", "1"}, "excludes"}, Bad{{"--bogus"}, "--bogus"},
        Bad{{"--headless", "--window"}, "cannot be combined"},
        Bad{{"--autoplay", "--script", "a.kks"}, "cannot be combined"},
        Bad{{"--headless", "--screenshot", "a.png"}, "--screenshot needs the window"},
        Bad{{"--width", "0"}, "--width and --height"},
        Bad{{"--height", "99999"}, "--width and --height"},
        Bad{{"--content-dir", "/no/such/folder"}, "/no/such/folder"},
        Bad{{"--remote-config", "/no/such/remote.json"}, "/no/such/remote.json"},
        Bad{{"--seed", "-1"}, "--seed"}, Bad{{"--frames"}, "--frames"}, Bad{{"stray"}, "stray"},
        // Beyond the documented bounds, and empty values that would mean "none".
        Bad{{"--frames", "99999999999999999999"},
            "from 0 to 1000000000, got '99999999999999999999'"},
        Bad{{"--frames", "1000000001"}, "from 0 to 1000000000"},
        Bad{{"--seconds", "1e300"}, "--seconds must be a number of seconds from 0 to 10000000"},
        Bad{{"--seconds", "10000000.5"}, "from 0 to 10000000"},
        Bad{{"--script", ""}, "--script needs a value"},
        Bad{{"--dump", ""}, "--dump needs a value"},
        Bad{{"--save-dir", ""}, "--save-dir needs a value"},
        Bad{{"--frames", std::string(5000, '7')}, "more bytes)"},
        Bad{{"--simulate", "0", "--seconds", "60", "--report", "r"},
            "--simulate takes a number of games"},
        Bad{{"--simulate", "2", "--report", "r"}, "--simulate needs --seconds"},
        Bad{{"--simulate", "2", "--seconds", "60"}, "--simulate needs --report"},
        Bad{{"--simulate", "2", "--seconds", "60", "--report", "r", "--jobs", "-1"},
            "--jobs takes"},
        Bad{{"--simulate", "2", "--seconds", "60", "--report", "r", "--script", "a.kks"},
            "cannot be combined"},
        Bad{{"--simulate", "2", "--seconds", "60", "--report", "r", "--save-dir", "s"},
            "fresh save of its own"},
        Bad{{"--report", "r"}, "belong to --simulate"},
        Bad{{"--jobs", "3"}, "belong to --simulate"},
        Bad{{"--simulate", "2", "--seconds", "60", "--report", ""}, "--report needs a value"}));

// The upper bounds themselves are allowed, the counterpart of the rows just above them in the
// table. The longest time gives 10000000 x 60 = 600000000 frames, which stays below the largest
// count that --frames takes.
TEST(CommandLine, TheLargestBoundsAreTaken) {
    Parsed frames = parse({"--frames", "1000000000"});
    ASSERT_TRUE(frames.result.options) << frames.err;
    EXPECT_EQ(frames.result.options->frameLimit(), 1000000000);
    Parsed seconds = parse({"--seconds", "10000000"});
    ASSERT_TRUE(seconds.result.options) << seconds.err;
    EXPECT_EQ(seconds.result.options->frameLimit(), 600000000);
}

}  // namespace
