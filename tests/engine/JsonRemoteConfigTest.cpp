/*
 * Checks typed lookups in a configuration read from remote_config.json in two folders. Values from
 * the content folder form the base, and the save folder's file replaces or adds single keys on
 * top. Nothing is read until fetch(), so a test writes its files first, then fetches, then asks
 * the getters. A getter that cannot serve a key returns the caller's default, and the log shows
 * whether that deserved a warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineLog.h"
#include "engine/JsonRemoteConfig.h"
#include "support/TempDir.h"

namespace {

using platform::LogLevel;

class JsonRemoteConfigTest : public ::testing::Test {
  protected:
    void content(const std::string& text) {
        kktest::writeFile(dir / "content" / "remote_config.json", text);
    }
    void overrides(const std::string& text) {
        kktest::writeFile(dir / "save" / "remote_config.json", text);
    }
    // Reads whatever files exist at this moment, so content() and overrides() must be called
    // before it.
    engine::JsonRemoteConfig fetched() {
        engine::JsonRemoteConfig config(dir / "content", dir / "save", log);
        config.fetch();
        return config;
    }

    kktest::TempDir dir;
    engine::EngineLog log{false};
};

TEST_F(JsonRemoteConfigTest, GettersReadTheirOwnTypeAndOtherwiseGiveTheDefault) {
    content(R"({
        "text": "hello", "whole": 12, "negative": -3, "big": 3000000000, "fraction": 2.5,
        "flag": true, "nothing": null,
        "levelConfig": {"levelConfigs": [{"levelNumber": 4, "isEnabled": false}], "levelToLoopFrom": 3}
    })");
    auto config = fetched();
    // Drops what the fetch logged, so the warnings checked after the loop come from the getters.
    log.clear();
    // One row lists what the four getters give for the same key. Whole numbers also read as floats
    // (12 gives 12.0f), but 2.5 is not cut down to the int 2, and 3000000000 exceeds the largest
    // 32-bit int, 2147483647.
    struct Case {
        const char* key;
        std::string asString;
        int asInt;
        bool asBool;
        float asFloat;
    };
    // Defaults: "d", -1, false, -1.0f.
    const Case cases[] = {
        {"text", "hello", -1, false, -1.0f}, {"whole", "d", 12, false, 12.0f},
        {"negative", "d", -3, false, -3.0f}, {"big", "d", -1, false, 3.0e9f},  // beyond int
        {"fraction", "d", -1, false, 2.5f},  {"flag", "d", -1, true, -1.0f},
        {"nothing", "d", -1, false, -1.0f},  {"absent", "d", -1, false, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(config.getString(c.key, "d"), c.asString);
        EXPECT_EQ(config.getInt(c.key, -1), c.asInt);
        EXPECT_EQ(config.getBool(c.key, false), c.asBool);
        // Exact comparison works because these values fit a float without rounding, even
        // 3000000000, which is 5859375 * 2^9.
        EXPECT_EQ(config.getFloat(c.key, -1.0f), c.asFloat);
    }
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"fraction\""));
    EXPECT_FALSE(log.contains(LogLevel::Warning, "\"absent\"")) << "a missing key is no fault";
    EXPECT_FALSE(config.hasKey("absent"));
    EXPECT_TRUE(config.hasKey("levelConfig"));

    // A record comes back as JSON text that parses to the same object.
    auto record = nlohmann::json::parse(config.getString("levelConfig", "{}"));
    EXPECT_EQ(record["levelToLoopFrom"], 3);
    EXPECT_EQ(record["levelConfigs"][0]["levelNumber"], 4);
}

TEST_F(JsonRemoteConfigTest, NothingIsThereBeforeTheFetch) {
    content(R"({"whole": 12})");
    engine::JsonRemoteConfig config(dir / "content", dir / "save", log);
    EXPECT_FALSE(config.fetched());
    // The file is already on disk, yet the default comes back: constructing the object loads no
    // values.
    EXPECT_EQ(config.getInt("whole", 1), 1);
    config.fetch();
    EXPECT_TRUE(config.fetched());
    EXPECT_EQ(config.getInt("whole", 1), 12);
}

TEST_F(JsonRemoteConfigTest, TheSaveFolderFileOverridesKeyByKey) {
    content(R"({"a": 1, "b": 2})");
    overrides(R"({"b": 20, "c": 30})");
    auto config = fetched();
    EXPECT_EQ(config.getInt("a", 0), 1);
    EXPECT_EQ(config.getInt("b", 0), 20);
    EXPECT_EQ(config.getInt("c", 0), 30);
}

TEST_F(JsonRemoteConfigTest, AMalformedFileIsNamedInAWarningAndContributesNothing) {
    const struct {
        const char* what;
        const char* text;
    } broken[] = {{"not JSON", "{\"a\": 1,,}"}, {"not an object", "[1, 2]"}, {"empty", ""}};
    for (const auto& b : broken) {
        SCOPED_TRACE(b.what);
        // Without this, a warning from the previous round would satisfy the check of this one.
        log.clear();
        content(b.text);
        auto config = fetched();
        EXPECT_TRUE(
            log.contains(LogLevel::Warning, (dir / "content" / "remote_config.json").string()));
        // The first text holds a valid "a": 1 before its error, and still the default 7 is
        // expected: no part of a broken file is kept.
        EXPECT_EQ(config.getInt("a", 7), 7);
        // Tells that a fetch has run, not that its files were good.
        EXPECT_TRUE(config.fetched());
    }
    log.clear();
    content(R"({"a": 1})");
    overrides("{ broken");
    auto config = fetched();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "line 1"));
    EXPECT_EQ(config.getInt("a", 7), 1) << "the designer's values stand";
}

TEST_F(JsonRemoteConfigTest, MissingFilesAreQuiet) {
    auto config = fetched();
    EXPECT_TRUE(config.fetched());
    EXPECT_EQ(config.getString("x", "d"), "d");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
