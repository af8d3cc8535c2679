// The game's executable with its window, as a player starts it: a whole run exits 0 (in a
// sanitizer build too: the graphics libraries' own leaks are suppressed, the game's are not),
// and it ends on a stop signal as the headless game does, even started as a shell's background
// job (which starts with Ctrl-C ignored), saving on the way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "frontend/WindowTestSupport.h"
#include "support/AppProcess.h"
#include "support/SaveFile.h"

namespace {

TEST(WindowProcessTest, AWholeWindowedRunExitsCleanly) {
    KK_REQUIRE_DISPLAY();
    kktest::TempDir dir;
    kktest::AppProcess::Launch launch;
    launch.keepDisplay = true;
    kktest::AppProcess app(dir.path(),
                           {"--window", "--quiet", "--frames", "90", "--seed", "3", "--save-dir",
                            (dir / "save").string()},
                           launch);
    EXPECT_EQ(app.waitFor(std::chrono::seconds(120)), 0) << app.err();
}

// A screenshot aimed at the save's file (a slip of the path) fails the run and leaves the save.
TEST(WindowProcessTest, AScreenshotNeverReplacesTheSave) {
    KK_REQUIRE_DISPLAY();
    kktest::TempDir dir;
    kktest::AppProcess::Launch launch;
    launch.keepDisplay = true;
    const std::filesystem::path save = dir / "save" / "save.sqlite";
    kktest::AppProcess app(dir.path(),
                           {"--window", "--quiet", "--frames", "10", "--seed", "3", "--screenshot",
                            save.string(), "--save-dir", (dir / "save").string()},
                           launch);
    EXPECT_EQ(app.waitFor(std::chrono::seconds(120)), 1) << app.err();
    EXPECT_NE(app.err().find("that is the game's save"), std::string::npos) << app.err();
    const kktest::SaveFile file = kktest::SaveFile::read(save);
    EXPECT_TRUE(file.sound()) << file.integrity;
    EXPECT_TRUE(file.value("keySlotData_0").has_value()) << "the session's save is in the file";
}

// With no session bus anywhere (as on CI), opening the window launches none: the bus library
// would fork a launcher from the window's thread while the game's others run (and a fork while
// one of them holds a lock can hang the child for good). A launcher on the path tells if it ran.
TEST(WindowProcessTest, OpeningTheWindowLaunchesNoSessionBus) {
    KK_REQUIRE_DISPLAY();
    kktest::TempDir dir;
    const std::filesystem::path launcher = dir / "bin" / "dbus-launch";
    const std::filesystem::path ran = dir / "launcher-ran";
    kktest::writeFile(launcher, "#!/bin/sh\ntouch '" + ran.string() + "'\nexit 1\n");
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(dir / "runtime");
    const char* path = std::getenv("PATH");
    kktest::AppProcess::Launch launch;
    launch.keepDisplay = true;
    launch.unsetEnv = {"DBUS_SESSION_BUS_ADDRESS"};
    launch.setEnv = {"PATH=" + (dir / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"),
                     "XDG_RUNTIME_DIR=" + (dir / "runtime").string()};
    kktest::AppProcess app(dir.path(),
                           {"--window", "--quiet", "--frames", "5", "--seed", "3", "--save-dir",
                            (dir / "save").string()},
                           launch);
    ASSERT_EQ(app.waitFor(std::chrono::seconds(120)), 0) << app.err();
    EXPECT_FALSE(std::filesystem::exists(ran)) << "a bus launcher was started";
}

TEST(WindowProcessTest, SigintEndsTheWindowAndTheGameSaves) {
    KK_REQUIRE_DISPLAY();
    kktest::TempDir dir;
    kktest::AppProcess::Launch launch;
    launch.keepDisplay = true;
    launch.ignored = {SIGINT};
    kktest::AppProcess app(
        dir.path(), {"--window", "--seed", "2", "--save-dir", (dir / "save").string()}, launch);
    ASSERT_TRUE(app.waitUntilCatching(SIGINT));
    // The game is playing once the tutorial's first step is logged or its fresh save is made
    // (after the first picture); a loaded machine may take a while to get there.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool playing = false;
    while (!playing && std::chrono::steady_clock::now() < giveUp) {
        playing = app.waitForErr("First", std::chrono::milliseconds(200)) ||
                  std::filesystem::exists(dir / "save" / "save.sqlite");
    }
    ASSERT_TRUE(playing) << app.err();
    app.signal(SIGINT);
    ASSERT_EQ(app.waitFor(std::chrono::seconds(30)), 0) << app.err();
    const kktest::SaveFile save = kktest::SaveFile::read(dir / "save" / "save.sqlite");
    ASSERT_TRUE(save.sound()) << save.integrity;
    EXPECT_TRUE(save.value("keySlotData_0").has_value()) << "the exit save holds the board";
}

}  // namespace
