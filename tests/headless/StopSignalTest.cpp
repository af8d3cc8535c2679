// Signals end a run of the executable the way closing the app does, at any moment of it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/AppProcess.h"
#include "support/SaveFile.h"
#include "support/TempDir.h"
#include "support/TutorialSave.h"

namespace {

namespace fs = std::filesystem;

// From the first instructions of main (before them the loader is still mapping libraries, and no
// program hears a signal) to the middle of play: the run always ends with 0, and a save it left
// behind is sound. The signal comes as the run reports each moment of its start-up (the launch
// trace's marks, then the log's), whatever the machine's speed.
TEST(StopSignalTest, ASignalAtAnyMomentOfStartUpEndsTheRunNormally) {
    const char* const moments[] = {
        nullptr,                      // as soon as it hears signals
        "launch-phase engine-made",   // the engine made, the save not open yet
        "launch-phase game-booted",   // the save loaded, the first scene built
        "Level Loaded Successfully",  // the level's board laid out
        "First",                      // the tutorial's first step: playing
    };
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        for (const char* moment : moments) {
            kktest::TempDir dir;
            kktest::AppProcess::Launch launch;
            launch.setEnv = {"KK_LAUNCH_TRACE=1"};
            kktest::AppProcess app(dir.path(),
                                   {"--headless", "--save-dir", (dir / "save").string()}, launch);
            ASSERT_TRUE(app.waitUntilCatching(sig));
            if (moment) {
                ASSERT_TRUE(app.waitForErr(moment)) << moment << "\n" << app.err();
            }
            app.signal(sig);
            const char* at = moment ? moment : "start-up";
            EXPECT_EQ(app.wait(), 0) << strsignal(sig) << " at " << at << "\n" << app.err();
            const fs::path file = dir / "save" / "save.sqlite";
            if (fs::exists(file)) {
                EXPECT_TRUE(kktest::SaveFile::read(file).sound()) << at;
            }
        }
    }
}

// A closed terminal mid-game: the exit save holds the board and the money the run ended with.
// A slot whose keys were still in the air is saved as the move made it (where the keys were
// going), and money still on its way is saved as won; the dump shows those slots and balances
// as they were drawn, so only what was at rest is compared. The signal comes once the autoplay
// has merged keys three times (the log says so), however fast the machine plays.
TEST(StopSignalTest, SighupSavesTheBoardAndMoneyTheRunEndedWith) {
    constexpr int kMerges = 3;
    kktest::TempDir dir;
    kktest::markTutorialCompleted(dir / "save");  // autoplay plays freely
    kktest::AppProcess app(dir.path(), {"--headless", "--autoplay", "--seed", "4", "--save-dir",
                                        (dir / "save").string(), "--dump", "end.json"});
    ASSERT_TRUE(app.waitUntilCatching(SIGHUP));
    ASSERT_TRUE(app.waitForErr("CHECK MERGE", std::chrono::seconds(60), kMerges)) << app.err();
    app.signal(SIGHUP);
    ASSERT_EQ(app.wait(), 0) << app.err();

    const nlohmann::json end = nlohmann::json::parse(kktest::readFile(dir / "end.json"));
    ASSERT_GT(end["frame"].get<long long>(), 60) << "the run played before the signal";
    const kktest::SaveFile save = kktest::SaveFile::read(dir / "save" / "save.sqlite");
    ASSERT_TRUE(save.sound()) << save.integrity;
    const nlohmann::json& slots = end["game"]["slots"];
    ASSERT_FALSE(slots.empty());
    bool atRest = !end["game"]["box"]["locks"].empty();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto record = save.value("keySlotData_" + std::to_string(i));
        ASSERT_TRUE(record.has_value()) << i;
        EXPECT_EQ((*record)["isUnlocked"], slots[i]["unlocked"]) << "slot " << i;
        if (!slots[i]["available"].get<bool>()) {
            atRest = false;
            continue;
        }
        EXPECT_EQ((*record)["keySlotKeyDataIndexList"], slots[i]["keys"]) << "slot " << i;
    }
    if (atRest) {
        EXPECT_EQ(save.value("dollarCurrencyAmount").value_or(nlohmann::json()).get<double>(),
                  end["game"]["balances"]["Dollar"].get<double>());
    }
}

}  // namespace
