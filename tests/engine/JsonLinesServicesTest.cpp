/*
 * Checks the two services that write events as JSON, one object to a line, into a file in a given
 * folder. Each test builds a service on the fixture's temporary folder and log, sends it events,
 * and then compares the file with the events kept in memory or with the log. Covered are the shape
 * of the lines, listeners, carrying on after a torn line, a folder that cannot be used, the size
 * limit and the setting it is read from.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/JsonLinesAnalytics.h"
#include "engine/JsonLinesAppEvents.h"
#include "support/TempDir.h"

namespace {

using platform::LogLevel;

// A line that is not whole JSON makes parse throw, so reading a file this way also proves that no
// line is torn.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::istringstream in(kktest::readFile(file));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The time differs from run to run, so it is only checked for being there and then removed. The
// argument is a copy, and the caller's object keeps its time.
nlohmann::json withoutTime(nlohmann::json j) {
    EXPECT_TRUE(j.contains("time"));
    j.erase("time");
    return j;
}

class JsonLinesServicesTest : public ::testing::Test {
  protected:
    kktest::TempDir dir;
    engine::EngineLog log{false};
};

TEST_F(JsonLinesServicesTest, AnalyticsReportsBecomeOneLineEachAndReachTheCapture) {
    engine::JsonLinesAnalytics analytics(dir.path(), log);
    analytics.levelStarted(1);
    analytics.levelCompleted(1);
    analytics.levelFailed(2);
    analytics.customEvent("unlocked_box_", 1);
    analytics.customEvent("unlocked_key_slot_", 0, nlohmann::json{{"price", 100}});

    // An event sent without parameters must have no "params" key at all, as in the fourth entry.
    const std::vector<nlohmann::json> expected = {
        {{"type", "levelStarted"}, {"level", 1}},
        {{"type", "levelCompleted"}, {"level", 1}},
        {{"type", "levelFailed"}, {"level", 2}},
        {{"type", "custom"}, {"name", "unlocked_box_"}, {"level", 1}},
        {{"type", "custom"},
         {"name", "unlocked_key_slot_"},
         {"level", 0},
         {"params", {{"price", 100}}}},
    };
    const auto lines = readLines(dir / "analytics.jsonl");
    // The sizes are asserted before the loop, which indexes all three lists by the same number.
    ASSERT_EQ(lines.size(), expected.size());
    ASSERT_EQ(analytics.events().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(withoutTime(lines[i]), expected[i]);
        // Compared with the time included: the captured event and the line in the file must carry
        // the same one.
        EXPECT_EQ(analytics.events()[i], lines[i]);
    }
}

TEST_F(JsonLinesServicesTest, LevelCompletedListenersHearOnlyCompletions) {
    engine::JsonLinesAnalytics analytics(dir.path(), log);
    std::vector<int> heard;
    const int id = analytics.addLevelCompletedListener([&](int level) { heard.push_back(level); });
    analytics.levelStarted(3);
    analytics.levelCompleted(3);
    analytics.levelFailed(4);
    analytics.customEvent("x", 5);
    // Removed before level 6 completes, so 6 must not be heard.
    analytics.removeLevelCompletedListener(id);
    analytics.levelCompleted(6);
    EXPECT_EQ(heard, std::vector<int>{3});
}

TEST_F(JsonLinesServicesTest, ANewSessionAppendsAndStartsAfterATornLastLine) {
    kktest::writeFile(dir / "app_events.jsonl",
                      "{\"name\":\"old\"}\n{\"name\":\"tor");  // killed mid-line
    {
        engine::JsonLinesAppEvents events(dir.path(), log);
        events.logEvent("Watched 1 Rewarded Video");
        events.logEvent("with params", nlohmann::json{{"count", 2}});
    }
    // Split by hand, since readLines would throw on the torn line.
    std::istringstream in(kktest::readFile(dir / "app_events.jsonl"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The old line, the torn one and two new ones. The service has to end the torn line first;
    // otherwise the first new event would be glued to it and neither could be read.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{\"name\":\"old\"}");
    EXPECT_EQ(lines[1], "{\"name\":\"tor");
    EXPECT_EQ(withoutTime(nlohmann::json::parse(lines[2])),
              (nlohmann::json{{"name", "Watched 1 Rewarded Video"}}));
    EXPECT_EQ(withoutTime(nlohmann::json::parse(lines[3])),
              (nlohmann::json{{"name", "with params"}, {"params", {{"count", 2}}}}));
}

TEST_F(JsonLinesServicesTest, AnUnwritableFileIsReportedOnceAndTheCaptureGoesOn) {
    // A plain file in the folder's place makes every write under it fail, whoever runs the test.
    kktest::writeFile(dir / "blocked", "a file where the save folder should be");
    engine::JsonLinesAnalytics analytics(dir / "blocked", log);
    analytics.levelCompleted(1);
    analytics.levelCompleted(2);
    EXPECT_EQ(analytics.events().size(), 2u);
    int errors = 0;
    // The comparison adds 1 for each error line; two failed writes may report only one.
    for (auto& l : log.lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, (dir / "blocked" / "analytics.jsonl").string()));
}

}  // namespace

namespace {

// A long session (and the sessions after it) keeps the file within its limit, with the newest
// events and only whole lines; a file left larger by an earlier limit is cut on opening.
TEST_F(JsonLinesServicesTest, ABoundedAnalyticsFileKeepsTheNewestEventsWithinItsLimit) {
    constexpr std::size_t kLimit = 8 * 1024;
    const std::filesystem::path file = dir / "analytics.jsonl";
    int level = 0;
    // Checks size, newest event and an unbroken run of levels, and returns the number of lines. An
    // ASSERT cannot be used in a lambda that returns a value, hence the failure added by hand for
    // an empty file.
    auto checkFile = [&](int newest) -> std::size_t {
        const std::size_t size = std::filesystem::file_size(file);
        EXPECT_LE(size, kLimit);
        const auto lines = readLines(file);  // every line parses: no torn line
        if (lines.empty()) {
            ADD_FAILURE() << "the file lost every event";
            return 0;
        }
        EXPECT_EQ(lines.back()["level"], newest) << "the newest event is kept";
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i]["level"].get<int>(), lines[i - 1]["level"].get<int>() + 1)
                << "the oldest go first, in one piece";
        return lines.size();
    };
    {
        engine::JsonLinesAnalytics unbounded(dir.path(), log, engine::JsonLinesFile::kUnlimited);
        for (; level < 1000; ++level) unbounded.levelStarted(level);
    }
    // Makes sure the first session really left far more than the limit, here over 32 KB, so that
    // the next opening has something to cut.
    ASSERT_GT(std::filesystem::file_size(file), 4 * kLimit);
    for (int session = 0; session < 3; ++session) {
        engine::JsonLinesAnalytics analytics(dir.path(), log, kLimit);
        // Nothing was written in this session yet, so opening alone must have cut the file and
        // kept the newest level.
        checkFile(level - 1);
        for (int i = 0; i < 700; ++i) {
            analytics.levelStarted(level++);
            // The limit has to hold after every event, not just once the session has ended.
            ASSERT_LE(std::filesystem::file_size(file), kLimit) << "after level " << level - 1;
        }
        // At 60 bytes a line, half the limit is 4096 bytes, so at least 69 events must remain. A
        // trim that threw away nearly everything would fail here.
        EXPECT_GT(checkFile(level - 1) * 60, kLimit / 2) << "it keeps much more than a few";
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl.new"));
}

struct SettingsCase {
    const char* text;  // nullptr: no settings file
    std::size_t expected;
    bool warns;
};

TEST_F(JsonLinesServicesTest, TheAnalyticsLimitIsTheDesignersOrTheDefaultWithAWarning) {
    constexpr std::size_t kDefault = engine::JsonLinesAnalytics::kDefaultMaxFileBytes;
    // A usable limit is a whole number within bounds. Too small, negative, too large, written as a
    // float or as text, absent, or in a file that is no JSON object: each gives the default with a
    // warning. Only a missing file gives it silently.
    const SettingsCase cases[] = {
        {nullptr, kDefault, false},
        {R"({"maxFileBytes": 65536})", 65536, false},
        {R"({"maxFileBytes": 100})", kDefault, true},
        {R"({"maxFileBytes": -5})", kDefault, true},
        {R"({"maxFileBytes": 1.5e6})", kDefault, true},
        {R"({"maxFileBytes": "1MB"})", kDefault, true},
        {R"({"maxFileBytes": 99999999999})", kDefault, true},
        {R"({"other": 1})", kDefault, true},
        {R"([1, 2])", kDefault, true},
        {R"({"maxFileBytes": )", kDefault, true},
    };
    for (const SettingsCase& c : cases) {
        // A new folder for each case, so the case without a file does not find the one before it.
        kktest::TempDir content;
        if (c.text) kktest::writeFile(content / "analytics.json", c.text);
        log.clear();
        EXPECT_EQ(engine::JsonLinesAnalytics::maxFileBytesFrom(content.path(), log), c.expected)
            << (c.text ? c.text : "no file");
        // Compared for equality, so a warning that should not be there fails as well.
        EXPECT_EQ(log.contains(LogLevel::Warning, "analytics.json"), c.warns)
            << (c.text ? c.text : "no file");
    }
}

}  // namespace
