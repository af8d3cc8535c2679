// The game's executable with its window, as a player starts it: a whole run exits 0 (in a
// sanitizer build too: the graphics libraries' own leaks are suppressed, the game's are not),
// and it ends on a stop signal as the headless game does, even started as a shell's background
// job (which starts with Ctrl-C ignored), saving on the way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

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
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    app.signal(SIGINT);
    ASSERT_EQ(app.waitFor(std::chrono::seconds(30)), 0) << app.err();
    const kktest::SaveFile save = kktest::SaveFile::read(dir / "save" / "save.sqlite");
    ASSERT_TRUE(save.sound()) << save.integrity;
    EXPECT_TRUE(save.value("keySlotData_0").has_value()) << "the exit save holds the board";
}

}  // namespace
