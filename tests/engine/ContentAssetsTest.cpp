/*
 * Loads JSON by name from a temporary content folder and checks what is returned and what is
 * logged. Failed loads give an empty optional plus an error in the log, so the tests look at both.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ContentAssets.h"
#include "engine/EngineLog.h"
#include "support/TempDir.h"

namespace {

using platform::LogLevel;

// The members are built in order, with assets last because it takes the folder and the log. The
// files are written in SetUp, after assets exists, so loading has to read them on demand.
class ContentAssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kktest::writeFile(dir / "content" / "keys.json", R"({"keys": [1, 2, 3]})");
        kktest::writeFile(dir / "content" / "levels" / "level_01.json", R"([{"slot": 0}])");
        // This real, well-formed file sits beside the content folder, so a name that escaped would
        // find something to load.
        kktest::writeFile(dir / "outside.json", R"({"secret": true})");
    }

    kktest::TempDir dir;
    engine::EngineLog log{false};
    engine::ContentAssets assets{dir / "content", log};
};

TEST_F(ContentAssetsTest, ReadsNamedFilesFromTheContentFolder) {
    auto keys = assets.loadJson("keys");
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ((*keys)["keys"].size(), 3u);
    auto level = assets.loadJson("levels/level_01");
    ASSERT_TRUE(level.has_value());
    EXPECT_TRUE(level->is_array());
    EXPECT_EQ(assets.contentDir(), dir / "content");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ContentAssetsTest, NamesThatCouldLeaveTheFolderAreRefused) {
    for (const char* name : {"../outside", "levels/../../outside", "/etc/passwd", "", "keys.json",
                             "a//b", "levels/", "/keys", "key s", "keys\\x", "..", "."}) {
        SCOPED_TRACE(name);
        // Clearing per name makes each refusal produce its own error, not pass on one left by an
        // earlier name.
        log.clear();
        EXPECT_FALSE(assets.loadJson(name).has_value());
        EXPECT_TRUE(log.contains(LogLevel::Error, "is not valid"));
    }
    // Validity concerns the form of the name only: a/b/c_9 passes although no such file was
    // written.
    for (const char* name : {"keys", "levels/level_01", "Box-Locks", "a/b/c_9"})
        EXPECT_TRUE(engine::ContentAssets::isValidName(name)) << name;
}

TEST_F(ContentAssetsTest, AMalformedFileNamesTheFileAndWhereItBroke) {
    // The misspelt literal is on the third line of the text, so the reported position counts lines
    // from 1.
    kktest::writeFile(dir / "content" / "broken.json", "{\n  \"a\": 1,\n  \"b\": tru}\n");
    EXPECT_FALSE(assets.loadJson("broken").has_value());
    EXPECT_TRUE(log.contains(LogLevel::Error, (dir / "content" / "broken.json").string()));
    EXPECT_TRUE(log.contains(LogLevel::Error, "line 3"));
}

TEST_F(ContentAssetsTest, AMissingFileIsAnErrorNamingIt) {
    EXPECT_FALSE(assets.loadJson("absent").has_value());
    EXPECT_TRUE(log.contains(LogLevel::Error, (dir / "content" / "absent.json").string()));
}

}  // namespace
