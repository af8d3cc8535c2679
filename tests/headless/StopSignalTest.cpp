// Signals end a run of the executable the way closing the app does, at any moment of it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/AppProcess.h"
#include "support/SaveFile.h"
#include "support/TempDir.h"
#include "support/TutorialSave.h"

namespace {

namespace fs = std::filesystem;

// From the first instructions of main (before them the loader is still mapping libraries, and no
// program hears a signal) to the middle of play: the run always ends with 0, and a save it left
// behind is sound.
TEST(StopSignalTest, ASignalAtAnyMomentOfStartUpEndsTheRunNormally) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        for (int delayMs : {0, 1, 2, 4, 8, 15, 30, 60}) {
            kktest::TempDir dir;
            kktest::AppProcess app(
                dir.path(), {"--headless", "--quiet", "--save-dir", (dir / "save").string()});
            ASSERT_TRUE(app.waitUntilCatching(sig));
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            app.signal(sig);
            EXPECT_EQ(app.wait(), 0) << strsignal(sig) << " after " << delayMs << " ms\n"
                                     << app.err();
            const fs::path file = dir / "save" / "save.sqlite";
            if (fs::exists(file)) {
                EXPECT_TRUE(kktest::SaveFile::read(file).sound()) << delayMs << " ms";
            }
        }
    }
}

// A closed terminal mid-game: the exit save holds the board and the money the run ended with.
// A slot whose keys were still in the air is saved as the move made it (where the keys were
// going), and money still on its way is saved as won; the dump shows those slots and balances
// as they were drawn, so only what was at rest is compared.
TEST(StopSignalTest, SighupSavesTheBoardAndMoneyTheRunEndedWith) {
    kktest::TempDir dir;
    kktest::markTutorialCompleted(dir / "save");  // autoplay plays freely
    kktest::AppProcess app(dir.path(),
                           {"--headless", "--quiet", "--autoplay", "--seed", "4", "--save-dir",
                            (dir / "save").string(), "--dump", "end.json"});
    ASSERT_TRUE(app.started());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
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
