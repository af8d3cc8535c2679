// Every player action answers with its own sound, and none while sounds are off.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/RecordingAudio.h"
#include "foundation/Keys.h"
#include "game/GameHarnessSupport.h"
#include "platform/SaveStore.h"
#include "support/GameHarness.h"

namespace {

using Kestrune::SaveManager::Keys;

// A board where every action can be played in turn: two 2s and a 1 for a box asking [2, 1]
// that pays 50, three 0s to lift, put back, refuse and move, an empty slot, and slot 5 for sale
// at 120 with only 80 Dollars until the box has paid.
void writeActionBoard() {
    kktest::writeBoard({{true, {2, 2}},
                        {true, {1}},
                        {true, {0, 0, 0}},
                        {true, {3}},
                        {true, {}},
                        kktest::locked(),
                        kktest::locked(),
                        kktest::locked(),
                        kktest::locked(),
                        kktest::locked()});
    kktest::writeDollars(80.0f);
    platform::saveStore().saveInt(Keys::PRE_DEFINED_BOX_INDEX, 7);
    platform::saveStore().saveInt(Keys::GENERATED_BOX_COUNT_BY_ALGORITHM, 3);
    platform::saveStore().saveRecord(Keys::GENERATED_BOX_DATA,
                                     nlohmann::json{{"boxLockDataIndexList", {2, 1}},
                                                    {"boxRewardDataIndexList", {0}},
                                                    {"boxTypeIndex", 0},
                                                    {"earnedMoneyAmount", 50}});
}

struct Step {
    const char* what;
    std::function<bool(kktest::GameHarness&)> play;
    std::vector<std::string> clips;    // each is asked for at least once
    std::vector<std::string> haptics;  // the haptic presets played, in order
};

std::vector<Step> actionSteps() {
    auto taps = [](std::vector<std::string> names) {
        return [names](kktest::GameHarness& g) {
            for (const std::string& n : names)
                if (!g.tap(n)) return false;
            return true;
        };
    };
    return {
        {"lift", taps({"KeySlot_2"}), {"pick"}, {}},
        {"put back", taps({"KeySlot_2"}), {"drop"}, {"softImpact"}},
        {"refused move", taps({"KeySlot_2", "KeySlot_3"}), {"fail"}, {"failure"}},
        {"move", taps({"KeySlot_2", "KeySlot_4"}), {"whoosh", "land"}, {"mediumImpact"}},
        {"refused purchase", taps({"KeySlotLock_5"}), {"deny"}, {"failure"}},
        {"refused feed", taps({"KeySlot_3", "Box"}), {"fail"}, {"failure"}},
        {"feed", taps({"KeySlot_0", "Box"}), {"lock"}, {}},
        {"box opening", taps({"KeySlot_1", "Box"}), {"lock", "unlock", "coin"}, {"success"}},
        {"slot purchase", taps({"KeySlotLock_5"}), {"buy"}, {"success"}},
        {"button", [](kktest::GameHarness& g) { return g.click("GetKeyButton"); }, {"click"}, {}},
    };
}

std::set<std::string> clipsAsked(kktest::GameHarness& game) {
    std::set<std::string> out;
    for (const engine::AudioRequest& r : game.engine().local().audio().requests())
        out.insert(r.clipName);
    return out;
}

class ActionSounds : public ::testing::TestWithParam<bool> {};

TEST_P(ActionSounds, EachActionSoundsItsOwnClipAndNothingWhileSoundsAreOff) {
    const bool soundOn = GetParam();
    kktest::GameHarness game{kktest::GameHarness::afterTutorial()};
    writeActionBoard();
    platform::saveStore().saveBool(Keys::SOUNDS_ENABLED, soundOn);
    platform::saveStore().saveBool(Keys::VIBRATION_ENABLED, true);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    for (const Step& step : actionSteps()) {
        SCOPED_TRACE(step.what);
        game.engine().local().audio().clear();
        game.engine().local().haptics().clear();
        ASSERT_TRUE(step.play(game)) << game.why();
        game.seconds(2.5);  // every flight, lid and payout of the action is over
        const std::set<std::string> asked = clipsAsked(game);
        if (soundOn) {
            for (const std::string& clip : step.clips)
                EXPECT_TRUE(asked.count(clip)) << clip << " was not played";
        } else {
            EXPECT_TRUE(asked.empty()) << *asked.begin() << " played with sound off";
        }
        // The haptics have their own switch: they follow the haptic table either way.
        EXPECT_EQ(kktest::hapticPresets(game), step.haptics);
    }
    // The steps did what they say: the box paid and the slot was bought.
    EXPECT_TRUE(game.game()["slots"][5]["unlocked"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(SoundSwitch, ActionSounds, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& on) {
                             return on.param ? std::string("SoundOn") : std::string("SoundOff");
                         });

TEST(ActionSoundsMerge, AComboRisesWithItsCountAndANewKindHasItsFanfare) {
    kktest::GameHarness game{kktest::GameHarness::afterTutorial()};
    // Three complete slots of the highest kind a fresh game has (2): their merge is a combo of
    // three and brings kind 3, never seen before.
    kktest::writeBoard({kktest::completed(2),
                        kktest::completed(2),
                        kktest::completed(2),
                        {true, {}},
                        kktest::locked(),
                        kktest::locked(),
                        kktest::locked(),
                        kktest::locked(),
                        kktest::locked(),
                        kktest::locked()});
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    game.engine().local().audio().clear();
    ASSERT_TRUE(game.click("MergeButton")) << game.why();
    game.seconds(4.0);
    std::vector<float> comboPitches;
    std::set<std::string> asked;
    for (const engine::AudioRequest& r : game.engine().local().audio().requests()) {
        asked.insert(r.clipName);
        if (r.clipName == "combo") comboPitches.push_back(r.pitch);
    }
    EXPECT_TRUE(asked.count("merge"));
    EXPECT_TRUE(asked.count("fanfare"));
    ASSERT_EQ(comboPitches.size(), 1u) << "one combo sound for one combo";
    // Two semitones a count above one: a combo of three sounds four semitones up.
    EXPECT_NEAR(comboPitches[0], std::exp2(4.0f / 12.0f), 1e-3f);
}

std::vector<float> landingPitches(kktest::GameHarness& game) {
    std::vector<float> out;
    for (const engine::AudioRequest& r : game.engine().local().audio().requests())
        if (r.clipName == "land") {
            out.push_back(r.pitch);
            EXPECT_GT(r.maxVoices, 0) << "a landing without a voice cap";
        }
    return out;
}

TEST(ActionSoundsBurst, KeysLandingOneByOneVaryInPitchAndADealLandingAtOnceIsOnePatter) {
    kktest::GameHarness game{kktest::GameHarness::afterTutorial()};
    kktest::writeBoard({{true, std::vector<int>(8, 1)},
                        {true, {}},
                        {true, {}},
                        {true, {}},
                        kktest::locked(),
                        kktest::locked(),
                        kktest::locked(),
                        kktest::locked(),
                        kktest::locked(),
                        kktest::locked()});
    kktest::writeDollars(500.0f);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);

    // A run of eight flies key by key (a key every 15 ms): its landings patter, not two alike.
    game.engine().local().audio().clear();
    ASSERT_TRUE(game.tap("KeySlot_0") && game.tap("KeySlot_1")) << game.why();
    game.seconds(3.0);
    ASSERT_EQ(kktest::keysOf(game.game(), 1).size(), 8u);
    std::vector<float> pitches = landingPitches(game);
    EXPECT_GE(pitches.size(), 3u);
    std::sort(pitches.begin(), pitches.end());
    EXPECT_LT(pitches.front(), pitches.back()) << "every landing at the same pitch";

    // A deal lands its keys in the same instant: fewer sounds than keys, so they never stack.
    game.engine().local().audio().clear();
    ASSERT_TRUE(game.click("GetKeyButton")) << game.why();
    game.seconds(3.0);
    const int dealt = kktest::totalKeys(game.game()) - 8;
    ASSERT_GE(dealt, 3);
    pitches = landingPitches(game);
    EXPECT_GE(pitches.size(), 1u);
    EXPECT_LT(static_cast<int>(pitches.size()), dealt);
}

TEST(GameMusic, PlaysUnderTheGameFollowsItsSwitchAcrossLaunchesAndRestsInTheBackground) {
    kktest::GameHarness game{kktest::GameHarness::afterTutorial()};
    game.seconds(1.0);
    const engine::RecordingAudio& audio = game.engine().local().audio();
    EXPECT_EQ(audio.music(), "music");
    EXPECT_GT(audio.musicVolume(), 0.0f);
    game.pause();
    EXPECT_EQ(audio.music(), "");
    game.resume();
    EXPECT_EQ(audio.music(), "music");

    ASSERT_TRUE(game.click("SettingsButton")) << game.why();
    ASSERT_TRUE(game.click("MusicToggle")) << game.why();
    game.frames(1);
    EXPECT_EQ(audio.music(), "");
    EXPECT_EQ(game.state()["dev"]["musicEnabled"], false);
    EXPECT_EQ(game.state()["dev"]["soundsEnabled"], true) << "the music has its own switch";
    game.quit();
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    EXPECT_EQ(game.engine().local().audio().music(), "") << "the switch is kept";
}

}  // namespace
