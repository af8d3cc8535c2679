// Remote records as a tester or a broken publisher console sends them: a number outside its
// member's range, or a fraction where a whole number is wanted, is refused with a log line that
// names the record and the member, and the designer's record stays in use.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Log.h"
#include "support/GameHarness.h"

namespace {

using kktest::GameHarness;
using nlohmann::json;

struct RemoteCase {
    const char* key;      // the remote key
    const char* text;     // the record as the service holds it
    const char* refused;  // what the log line says after the key; nullptr: the record is taken
    const char* member;   // the member to look at in services.remote
    const char* inUse;    // its value in use afterwards (JSON)
};

const RemoteCase kCases[] = {
    {"level_config", R"({"levelToLoopFrom": 1e20})",
     "(levelToLoopFrom: must be a whole number from 1 to 1000000, is 1e+20)",
     "/levelConfig/levelToLoopFrom", "1"},
    {"level_config", R"({"levelToLoopFrom": 3.7})",
     "(levelToLoopFrom: must be a whole number from 1 to 1000000, is 3.7)",
     "/levelConfig/levelToLoopFrom", "1"},
    {"level_config", R"({"levelToLoopFrom": -4})",
     "(levelToLoopFrom: must be a whole number from 1 to 1000000, is -4)",
     "/levelConfig/levelToLoopFrom", "1"},
    {"level_config",
     R"({"levelConfigs": [{"levelNumber": 2, "isEnabled": false},
                          {"levelNumber": -2147483648, "isEnabled": false}]})",
     "(levelConfigs[1].levelNumber: must be a whole number from 1 to 1000000, is -2147483648)",
     "/levelConfig/levelConfigs", "[]"},
    {"level_config", R"({"levelConfigs": [{"levelNumber": "2", "isEnabled": false}]})",
     "(levelConfigs[0].levelNumber: must be a whole number from 1 to 1000000, is \"2\")",
     "/levelConfig/levelConfigs", "[]"},
    {"popup_config", R"({"rateUsPopupLevel": 4294967336})",
     "(rateUsPopupLevel: must be a whole number from 0 to 1000000, is 4294967336)",
     "/popupOptions/rateUsPopupLevel", "5"},
    {"interstitial_options", R"({"interWinWaitTime": 1e39})",
     "(interWinWaitTime: must be a number from 0 to 600, is 1e+39)",
     "/interstitialOptions/interWinWaitTime", "1.5"},
    {"interstitial_options", R"({"interWinWaitTime": -0.5, "interPlacement": "menu"})",
     "(interWinWaitTime: must be a number from 0 to 600, is -0.5)",
     "/interstitialOptions/interPlacement", "\"level_end\""},
    {"settings_options", R"({"isSoundEnabledOnStart": 0})",
     "(isSoundEnabledOnStart: must be true or false, is 0)",
     "/settingsOptions/isSoundEnabledOnStart", "true"},
    // Whole numbers written with a point, and members of a later version, are taken.
    {"level_config", R"({"levelToLoopFrom": 3.0, "levelNote": "spring"})", nullptr,
     "/levelConfig/levelToLoopFrom", "3"},
    {"interstitial_options", R"({"interWinWaitTime": 2.25})", nullptr,
     "/interstitialOptions/interWinWaitTime", "2.25"},
};

TEST(RemoteRecords, NumbersOutsideTheirMembersRangeAreRefusedNamingRecordAndMember) {
    for (const RemoteCase& c : kCases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        GameHarness::Options options = GameHarness::afterTutorial();
        options.boot = false;
        GameHarness game(options);
        std::ofstream(game.saveDir() / "remote_config.json") << json{{c.key, c.text}}.dump();
        ASSERT_TRUE(game.boot()) << game.why();
        const std::string line = std::string("Remote record \"") + c.key + "\" could not be read " +
                                 (c.refused ? c.refused : "");
        const bool logged = game.engine().local().log().contains(platform::LogLevel::Error, line);
        if (c.refused)
            EXPECT_TRUE(logged) << line;
        else
            EXPECT_FALSE(game.engine().local().log().contains(platform::LogLevel::Error,
                                                              "could not be read"));
        const json remote = game.state()["services"]["remote"];
        EXPECT_EQ(remote.at(json::json_pointer(c.member)), json::parse(c.inUse)) << remote.dump();
    }
}

}  // namespace
