/*
 * Opens folders through an external program whose name is handed to the constructor, so a small
 * shell script can stand in for the desktop's own opener. Scripted cases write that script into
 * the fixture's temporary folder, make it executable, open a folder and look at what the child
 * leaves behind. The child runs beside the test, so its results are polled for, while refusals are
 * read back from the fixture's log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/EngineLog.h"
#include "engine/XdgOs.h"
#include "support/TempDir.h"

namespace {

using platform::LogLevel;

// Waits for something a child process does; the generous limit only keeps a broken run from
// hanging, it measures nothing.
template <class Done>
bool eventually(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, so a condition that came true during the final sleep still counts.
    return done();
}

class XdgOsTest : public ::testing::Test {
  protected:
    kktest::TempDir dir;
    engine::EngineLog log{false};
};

TEST_F(XdgOsTest, RefusesWhatIsNotAnExistingFolder) {
    kktest::writeFile(dir / "file.txt", "x");
    engine::XdgOs os(log, "true");
    for (const auto& path : {dir / "missing", dir / "file.txt", std::filesystem::path()}) {
        SCOPED_TRACE(path.string());
        // Emptied for each path: the empty path's expected text is only the start of the message,
        // which an earlier warning would also match.
        log.clear();
        EXPECT_FALSE(os.openFolder(path));
        EXPECT_TRUE(log.contains(LogLevel::Warning, "folder \"" + path.string()));
    }
    EXPECT_EQ(os.childrenRunning(), 0);
}

TEST_F(XdgOsTest, AProgramThatCannotStartIsAWarningNotACrash) {
    engine::XdgOs os(log, "kk-no-such-program-anywhere");
    EXPECT_FALSE(os.openFolder(dir.path()));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "kk-no-such-program-anywhere"));
}

// The opener gets the path as one argument, untouched by any shell: spaces, quotes and
// command syntax in a folder name stay part of the name.
TEST_F(XdgOsTest, ThePathReachesTheProgramAsOneVerbatimArgument) {
    const auto folder = dir / "my saves; touch pwned $(touch pwned2) 'q' \"dq\"";
    std::filesystem::create_directories(folder);
    const auto script = dir / "fake-opener";
    const auto record = dir / "argv.txt";
    // The script writes to a temporary name and then renames it, so the record exists only once it
    // is complete and waiting for its existence is enough. It holds the argument count, then the
    // first argument.
    kktest::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record.string() +
                                  ".tmp\"\nmv \"" + record.string() + ".tmp\" \"" +
                                  record.string() + "\"\n");
    ::chmod(script.c_str(), 0755);

    engine::XdgOs os(log, script.string());
    ASSERT_TRUE(os.openFolder(folder));
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(record); }));
    EXPECT_EQ(kktest::readFile(record), "1\n" + folder.string() + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
    // The record appears before the script exits, so the child may still be running here and has
    // to be waited for.
    EXPECT_TRUE(eventually([&] { return os.childrenRunning() == 0; })) << "the child is reaped";
}

TEST_F(XdgOsTest, ARelativeFolderIsPassedAsAnAbsolutePath) {
    const auto script = dir / "fake-opener";
    const auto record = dir / "argv.txt";
    kktest::writeFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + record.string() +
                                  ".tmp\"\nmv \"" + record.string() + ".tmp\" \"" +
                                  record.string() + "\"\n");
    ::chmod(script.c_str(), 0755);
    std::filesystem::create_directories(dir / "-looks-like-an-option");
    const auto previous = std::filesystem::current_path();
    // The working folder belongs to the whole process. It is put back before the first ASSERT,
    // which would leave the test at once and skip the restore.
    std::filesystem::current_path(dir.path());
    engine::XdgOs os(log, script.string());
    // Passed as it stands, the leading dash could be taken for an option; an absolute path starts
    // with a slash.
    const bool started = os.openFolder("-looks-like-an-option");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(started);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(record); }));
    EXPECT_EQ(kktest::readFile(record), (dir / "-looks-like-an-option").string());
}

// The opener runs until the test lets it go, however slow the machine.
TEST_F(XdgOsTest, OpeningDoesNotWaitForTheProgram) {
    const auto script = dir / "slow-opener";
    const auto go = dir / "go";
    kktest::writeFile(script,
                      "#!/bin/sh\nwhile [ ! -e \"" + go.string() + "\" ]; do sleep 0.01; done\n");
    ::chmod(script.c_str(), 0755);
    engine::XdgOs os(log, script.string());
    ASSERT_TRUE(os.openFolder(dir.path()));
    // The file the script waits for does not exist yet, so the child cannot have finished by
    // itself.
    EXPECT_EQ(os.childrenRunning(), 1) << "openFolder returned while the program still runs";
    kktest::writeFile(go, "");
    EXPECT_TRUE(eventually([&] { return os.childrenRunning() == 0; })) << "the child is reaped";
}

}  // namespace
