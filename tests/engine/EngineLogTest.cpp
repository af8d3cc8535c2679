/*
 * Checks the engine log and the console that listens to it. Each written line gets a level, a text
 * and a running index, goes into a bounded capture and to registered listeners, and is also
 * printed to stderr if the log was built with true. The console registers itself as a listener
 * when initialised and keeps its own shorter history, so it must unregister before the log
 * outlives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/RecentLogConsole.h"

namespace {

using engine::EngineLog;
using engine::LogLine;
using platform::LogLevel;

TEST(EngineLogTest, TextsPassThroughUnchangedToTheCaptureAndStderr) {
    // The game's fixed texts, including short ones and ones that look like format strings.
    const std::vector<std::pair<LogLevel, std::string>> texts = {
        {LogLevel::Log, "1"},
        {LogLevel::Log, "CHECK MERGE"},
        {LogLevel::Warning, "Inter has been shown! EventNo: 8"},
        {LogLevel::Error, "braces {} {0} and %s %d stay"},
        {LogLevel::Log, ""},
        {LogLevel::Log, "unicode \xE2\x9C\x93"},
    };
    EngineLog log(true);
    // The capture must start before the writes and be collected before the checks, because
    // collecting it also ends the redirection.
    testing::internal::CaptureStderr();
    for (auto& [level, text] : texts) log.write(level, text);
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(log.lines().size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(log.lines()[i].level, texts[i].first);
        // Braces and percent signs come back as written, so a text is treated as data and not as a
        // format string. The empty text still makes a line of its own.
        EXPECT_EQ(log.lines()[i].text, texts[i].second);
        EXPECT_EQ(log.lines()[i].index, i);
    }
    EXPECT_NE(err.find("[info] CHECK MERGE\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[warning] Inter has been shown! EventNo: 8\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[error] braces {} {0} and %s %d stay\n"), std::string::npos) << err;
}

TEST(EngineLogTest, StderrCanBeSwitchedOff) {
    EngineLog log(false);
    testing::internal::CaptureStderr();
    log.write(LogLevel::Error, "quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.contains(LogLevel::Error, "quiet"));
}

// With a bound of 100 the capture may hold up to 125 lines, which leaves room to drop old lines in
// batches. Consecutive indices up to 999 show that lines are lost from the front alone.
TEST(EngineLogTest, TheCaptureKeepsTheRecentLinesWithinItsBound) {
    EngineLog log(false, 100);
    for (int i = 0; i < 1000; ++i) log.write(LogLevel::Log, std::to_string(i));

    const auto& lines = log.lines();
    EXPECT_GE(lines.size(), 100u);
    EXPECT_LE(lines.size(), 125u);
    EXPECT_EQ(lines.back().text, "999");
    EXPECT_EQ(lines.back().index, 999u);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].index, lines[i - 1].index + 1);
    EXPECT_EQ(log.totalWritten(), 1000u);

    auto recent = log.linesSince(995);
    ASSERT_EQ(recent.size(), 5u);
    EXPECT_EQ(recent.front().text, "995");
    EXPECT_EQ(log.linesSince(1000).size(), 0u);
    EXPECT_EQ(log.linesSince(0).size(), lines.size()) << "dropped lines are simply not there";
}

TEST(EngineLogTest, ListenersHearEachLineAndMayChangeTheListWhileTheyRun) {
    EngineLog log(false);
    std::vector<std::string> heardA, heardB;
    // Declared ahead of the first listener because that lambda captures it by reference. The real
    // id is filled in once the second listener is added.
    int idB = 0;
    const int idA = log.addListener([&](const LogLine& l) {
        heardA.push_back(l.text);
        if (l.text == "drop b") log.removeListener(idB);
    });
    idB = log.addListener([&](const LogLine& l) { heardB.push_back(l.text); });

    log.write(LogLevel::Log, "one");
    // A runs first and removes B during this very line, so B must not hear it. Unlike a multicast
    // delegate, the removal counts at once.
    log.write(LogLevel::Log, "drop b");
    log.write(LogLevel::Log, "two");
    log.removeListener(idA);
    log.write(LogLevel::Log, "three");

    EXPECT_EQ(heardA, (std::vector<std::string>{"one", "drop b", "two"}));
    EXPECT_EQ(heardB, (std::vector<std::string>{"one"}));
}

TEST(RecentLogConsoleTest, CollectsTheLast200LinesOnceInitialised) {
    EngineLog log(false);
    engine::RecentLogConsole console(log);
    log.write(LogLevel::Log, "before");
    console.setVisible(true);
    EXPECT_FALSE(console.isVisible()) << "there is no console to show yet";

    console.initialize();
    console.initialize();  // twice is once
    EXPECT_TRUE(console.isInitialized());
    for (int i = 0; i < 250; ++i)
        log.write(i % 2 ? LogLevel::Warning : LogLevel::Log, "line " + std::to_string(i));

    const auto& lines = console.recentLines();
    ASSERT_EQ(lines.size(), engine::RecentLogConsole::kMaxLines);
    EXPECT_EQ(lines.front().text, "line 50");
    EXPECT_EQ(lines.back().text, "line 249");
    EXPECT_EQ(lines.back().level, LogLevel::Warning);

    console.toggleVisible();
    EXPECT_TRUE(console.isVisible());
    console.toggleVisible();
    EXPECT_FALSE(console.isVisible());
}

TEST(RecentLogConsoleTest, StopsListeningWhenDestroyed) {
    EngineLog log(false);
    {
        engine::RecentLogConsole console(log);
        console.initialize();
    }
    log.write(LogLevel::Log, "after the console is gone");  // must not reach freed memory
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
