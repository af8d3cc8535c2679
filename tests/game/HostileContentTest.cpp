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
    // The pointer names a value of the file, or a new member or element beside its values (a
    // misspelt name), or "" for the whole file.
    const nlohmann::json::json_pointer at(c.pointer);
    ASSERT_TRUE(root.contains(at) || root.contains(at.parent_pointer())) << c.pointer;
    root[at] = "@@VALUE@@";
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
                   "panels.json"},
        // Positions within the scene, scales and durations above zero and bounded.
        BadContent{"board.json", "/slots/0/position/0", "2147483648",
                   "board.json: slots[0].position[0]: must be between -100 and 100, is 2147483648"},
        BadContent{"board.json", "/slots/3/position/1", "-1e9",
                   "slots[3].position[1]: must be between -100 and 100, is -1000000000.0"},
        BadContent{"board.json", "/camera/position/2", "1e6",
                   "camera.position[2]: must be between"},
        BadContent{"levels.json", "/levels/0/props/0/position/0", "2147483648",
                   "levels.json: levels[0].props[0].position[0]: must be between -100 and 100"},
        BadContent{"levels.json", "/levels/0/props/0/scale/1", "0",
                   "levels[0].props[0].scale[1]: must be between 0.001 and 100, is 0"},
        BadContent{"levels.json", "/levels/1/props/0/scale/0", "2147483648",
                   "levels[1].props[0].scale[0]: must be between 0.001 and 100"},
        BadContent{"levels.json", "/levels/0/props/1/yaw", "1e9",
                   "levels[0].props[1].yaw: must be between -360 and 360"},
        BadContent{
            "panels.json", "/gamePanel/mergeButton/position/0", "2147483648",
            "panels.json: gamePanel.mergeButton.position[0]: must be between -4000 and 4000"},
        BadContent{"panels.json", "/moneyPanel/position/1", "-1e9",
                   "moneyPanel.position[1]: must be between -4000 and 4000"},
        BadContent{"panels.json", "/gamePanel/getKeyButton/textOffset/0", "2147483648",
                   "gamePanel.getKeyButton.textOffset[0]: must be between -4000 and 4000"},
        // The landscape layout names only widgets it knows and keeps the box on the table.
        BadContent{"panels.json", "/landscape/widgets/0/name", "\"MoneyPanle\"",
                   "landscape.widgets[0].name: is not a widget the landscape layout places"},
        BadContent{"panels.json", "/landscape/box/place/0", "1e9",
                   "panels.json: landscape.box.place[0]: must be between -100 and 100"},
        BadContent{"panels.json", "/comboBanner/size/1", "0",
                   "comboBanner.size: must be two sizes between 0 and 4000"},
        BadContent{"level_panels.json", "/winPanel/position/1", "2147483648",
                   "level_panels.json: winPanel.position[1]: must be between -4000 and 4000"},
        BadContent{"level_panels.json", "/levelText/position/0", "-1e9",
                   "levelText.position[0]: must be between -4000 and 4000"},
        BadContent{"effects.json", "/comboFeedbackPlace/0", "1e9",
                   "effects.json: comboFeedbackPlace[0]: must be between -100 and 100"},
        BadContent{"camera.json", "/topView/followOffset/1", "2147483648",
                   "camera.json: topView.followOffset[1]: must be between -100 and 100"},
        BadContent{"camera.json", "/panelSliders/lookAtOffsetMax/0", "1e30",
                   "panelSliders.lookAtOffsetMax[0]: must be between -100 and 100"},
        BadContent{"KestruneConfig.json", "/modifiedGameSpeed", "1e30",
                   "KestruneConfig.json: modifiedGameSpeed: must be between 0 and 100"},
        // Names of things the game has, and members its records have.
        BadContent{"levels.json", "/levels/0/props/0/mesh", "\"cylindre\"",
                   "levels.json: levels[0].props[0].mesh: \"cylindre\" is not a mesh (cube, box, "
                   "key, slot, lock, quad, sphere, cylinder)"},
        // The tutorial's words: one per step, each short enough for its panel.
        BadContent{"tutorial.json", "/steps/12", "\"\"", "tutorial.json: steps[12]: must say"},
        BadContent{"tutorial.json", "/steps/13", "\"One too many\"",
                   "tutorial.json: steps: must hold 13 captions, one per step"},
        BadContent{"tutorial.json", "/closing",
                   "\"A closing line far too long for the two lines of the caption panel, which "
                   "the player could never read\"",
                   "tutorial.json: closing: is longer than the caption panel holds"},
        BadContent{"camera.json", "/shake/noiseProfile", "\"Shaky\"",
                   "camera.json: shake.noiseProfile: \"Shaky\" is not a noise profile (Shake, "
                   "Handheld, Gentle)"},
        BadContent{"remote_defaults.json", "/levelConfig/value/levelToLoopFro", "3",
                   "remote_defaults.json: levelConfig.value.levelToLoopFro: is not a member of the "
                   "level record (levelConfigs, levelToLoopFrom)"},
        BadContent{"remote_defaults.json", "/levelConfig/value/levelConfigs/0",
                   R"({"levelNumber": 2, "enabled": false})",
                   "levelConfig.value.levelConfigs[0].enabled: is not a member of a level switch "
                   "(levelNumber, isEnabled)"},
        BadContent{"remote_defaults.json", "/popupOptions/value/rateUsPopupLvl", "5",
                   "popupOptions.value.rateUsPopupLvl: is not a member of the pop-up record"},
        BadContent{"remote_defaults.json", "/settingsOptions/kye", "\"settings\"",
                   "settingsOptions.kye: is not a member of a remote record's entry (key, value)"},
        BadContent{"remote_defaults.json", "/popupConfig", R"({"key": "p", "value": {}})",
                   "remote_defaults.json: popupConfig: is not a remote record (levelConfig, "
                   "settingsOptions, interstitialOptions, popupOptions)"},
        // A misspelt optional field would silently give its default.
        BadContent{"KestruneConfig.json", "/sceneModeEnable", "true",
                   "KestruneConfig.json: sceneModeEnable: is not a field here (sceneModeEnabled, "
                   "fpsDisplayEnabled, debugConsoleEnabled, modifiedGameSpeed, screenOrientation)"},
        BadContent{"level_panels.json", "/winPanel/transition/turnOnAtStrat", "true",
                   "level_panels.json: winPanel.transition.turnOnAtStrat: is not a field here "
                   "(turnOnAtStart, turnOnDelayTime"},
        // A record member of the wrong type or range is named, with the value as written.
        BadContent{"remote_defaults.json", "/levelConfig/value/levelToLoopFrom", "\"three\"",
                   "remote_defaults.json: levelConfig.value.levelToLoopFrom: must be a whole "
                   "number from 1 to 1000000, is \"three\""},
        BadContent{"remote_defaults.json", "/interstitialOptions/value/interWinWaitTime", "1e9",
                   "interstitialOptions.value.interWinWaitTime: must be a number from 0 to 600, is "
                   "1000000000.0"},
        BadContent{"remote_defaults.json", "/settingsOptions/value", "[true]",
                   "remote_defaults.json: settingsOptions.value: must be a JSON object, is [true]"},
        // The analytics file's bound once only warned and kept the default size.
        BadContent{"analytics.json", "/maxFileBytes", "0",
                   "analytics.json: maxFileBytes: must be between 4096 and 1073741824, is 0"},
        BadContent{"analytics.json", "/maxFileBytes", "-1",
                   "analytics.json: maxFileBytes: must be between 4096 and 1073741824, is -1"},
        BadContent{"analytics.json", "/maxFileBytes", "\"x\"",
                   "analytics.json: maxFileBytes: must be"},
        BadContent{"analytics.json", "/maxFileBytes", "2147483648",
                   "analytics.json: maxFileBytes: must be a whole number from -2147483648 to "
                   "2147483647, is 2147483648"},
        // A file that is not one object of fields, like every other file.
        BadContent{"KestruneConfig.json", "", "[]",
                   "KestruneConfig.json: (top level): must be an object, is array"},
        BadContent{"KestruneConfig.json", "", "42",
                   "KestruneConfig.json: (top level): must be an object, is number"}));

}  // namespace
