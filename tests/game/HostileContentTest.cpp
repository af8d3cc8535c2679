// Designer data a hostile or careless edit leaves behind: the start stops with the content
// error (exit 3), naming the file, the field and the value as written, and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct BadContent {
    const char* file;
    const char* pointer;  // JSON pointer of the value to replace
    const char* value;    // written into the file as it stands (raw bytes)
    const char* message;  // what the error must say
};

class HostileContent : public testing::TestWithParam<BadContent> {};

TEST_P(HostileContent, StopsTheStartWithTheFileTheFieldAndTheValue) {
    const BadContent& c = GetParam();
    kktest::TempDir dir;
    fs::copy(KK_SOURCE_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    const fs::path file = dir / "content" / c.file;
    nlohmann::json root = nlohmann::json::parse(kktest::readFile(file));
    ASSERT_TRUE(root.contains(nlohmann::json::json_pointer(c.pointer))) << c.pointer;
    root[nlohmann::json::json_pointer(c.pointer)] = "@@VALUE@@";
    std::string text = root.dump(2);
    text.replace(text.find("\"@@VALUE@@\""), 11, c.value);
    kktest::writeFile(file, text);

    kktest::AppProcess app(dir.path(), {"--headless", "--frames", "30", "--seed", "1",
                                        "--content-dir", (dir / "content").string(), "--save-dir",
                                        (dir / "save").string(), "--dump", "-"});
    EXPECT_EQ(app.wait(), 3) << app.err();
    EXPECT_NE(app.err().find(c.message), std::string::npos) << app.err();
    EXPECT_EQ(app.err().find("unexpected failure"), std::string::npos) << app.err();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileContent,
    testing::Values(
        // Beyond 32 bits: once wrapped round to 40 and to -2147483648.
        BadContent{"board.json", "/slots/4/unlockPrice", "4294967336",
                   "board.json: slots[4].unlockPrice: must be a whole number from -2147483648 to "
                   "2147483647, is "
                   "4294967336"},
        BadContent{"board.json", "/blanksPerSlot", "2147483648",
                   "blanksPerSlot: must be a whole number from"},
        // Beyond a float: the slot once vanished at infinity; in an integer field it was undefined.
        BadContent{"board.json", "/slots/0/position/0", "1e300",
                   "slots[0].position[0]: must be a number from -3.4e38 to 3.4e38, is 1e+300"},
        BadContent{"board.json", "/slots/4/unlockPrice", "1e300",
                   "slots[4].unlockPrice: must be a whole number"},
        BadContent{"economy.json", "/getKeyPrice", "-9223372036854775809",
                   "getKeyPrice: must be a whole number"},
        BadContent{"effects.json", "/particles/0/duration", "-1",
                   "effects.json: particles[0].duration: must be between 0"},
        BadContent{"effects.json", "/particles/5/dollarImage/sprite", "\"dolar\"",
                   "dollarImage.sprite: \"dolar\" is not a sprite (dollar, gem, coin, star)"},
        BadContent{"sounds.json", "/allSounds/0/audioClip", "\"tapp\"",
                   "allSounds[0].audioClip: \"tapp\" is not a sound clip"},
        // A haptic of a sound must be one haptics.json names.
        BadContent{
            "sounds.json", "/actions/5/haptic", "\"Buzz\"",
            "sounds.json: the haptic \"Buzz\" of \"RefusedPurchase\" is not in haptics.json"},
        BadContent{"economy.json", "/currencies/0/icon", "\"dollars\"",
                   "currencies[0].icon: \"dollars\" is not a sprite"},
        // Bytes that are not UTF-8: the normal content error, even with the state dumped.
        BadContent{"panels.json", "/moneyPanel/softCurrencyPrefix", "\"dol\xff\xfe\"",
                   "panels.json"}));

}  // namespace
