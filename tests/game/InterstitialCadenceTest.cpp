#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowContentCopy.h"
#include "TutorialTestSupport.h"
#include "platform/Time.h"
#include "support/GameHarness.h"

namespace {

using kktest::GameHarness;
using nlohmann::json;

// The synthetic level numbers reported so far ("Inter has been shown! EventNo: n").
std::vector<int> interReports(GameHarness& game) {
    std::vector<int> out;
    const std::string prefix = "Inter has been shown! EventNo: ";
    for (const auto& line : game.engine().local().log().lines())
        if (line.text.rfind(prefix, 0) == 0)
            out.push_back(std::stoi(line.text.substr(prefix.size())));
    return out;
}

class InterstitialCadence : public ::testing::Test {
  protected:
    InterstitialCadence() {
        content.edit("interstitial", [](json& j) {
            j["interstitialLogic"] = "IncrementalLoop";
            j["interstitialCallPeriod"] = 3;
        });
    }
    GameHarness::Options options() const {
        GameHarness::Options o = GameHarness::afterTutorial();
        o.contentDir = content.path();
        return o;
    }
    kktest::FlowContentCopy content;
};

TEST_F(InterstitialCadence, ReportsASyntheticLevelEveryPeriodAndGoesOnAfterARelaunch) {
    GameHarness game(options());
    ASSERT_TRUE(game.state().is_object()) << game.why();
    // 2.9 s and 3.1 s lie on either side of the first period; three more seconds make 6.1 s, just
    // past the second.
    game.seconds(2.9);
    EXPECT_TRUE(interReports(game).empty());
    game.seconds(0.2);
    EXPECT_EQ(interReports(game), std::vector<int>{1});
    game.seconds(3.0);
    EXPECT_EQ(interReports(game), (std::vector<int>{1, 2}));
    json services = game.state()["services"];
    EXPECT_EQ(services["interstitial"]["mode"], "IncrementalLoop");
    EXPECT_EQ(services["interstitial"]["period"], 3);
    EXPECT_TRUE(services["interstitial"]["running"].get<bool>());
    EXPECT_EQ(services["interstitial"]["levelNo"], 2);
    // The reports reach analytics as level pairs, besides the real level 1.
    const json analytics = game.state()["analytics"];
    for (const char* e : {"levelStarted 2", "levelCompleted 2"})
        EXPECT_NE(std::find(analytics.begin(), analytics.end(), e), analytics.end()) << e;

    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(3.1);
    // The numbering goes on from 2, while the log read after the relaunch no longer holds the
    // reports 1 and 2.
    EXPECT_EQ(interReports(game), std::vector<int>{3});
}

TEST_F(InterstitialCadence, HalfTheGameSpeedDoublesTheTimeBetweenReports) {
    GameHarness game(options());
    platform::time().setTimeScale(0.5f);
    // At half speed the three-second period takes six: nothing at 5.9 s, one report at 6.2 s.
    game.seconds(5.9);
    EXPECT_TRUE(interReports(game).empty());
    game.seconds(0.3);
    EXPECT_EQ(interReports(game), std::vector<int>{1});
}

int advertsShown(GameHarness& game) {
    return game.state()["services"]["advert"]["shown"].get<int>();
}

// A new player's first minutes: the shipped 90 s cadence, a player who reads the first step
// for a minute and a half, then plays the tutorial through. No advert comes up in it nor in the
// grace after it; the cadence then goes on as designed.
TEST_F(InterstitialCadence, NoAdvertInTheTutorialNorInItsGraceTime) {
    content.edit("interstitial", [](json& j) {
        j["interstitialCallPeriod"] = 90;
        j["tutorialGraceSeconds"] = 180;
    });
    GameHarness::Options o;
    o.contentDir = content.path();
    GameHarness game(o);
    ASSERT_TRUE(game.state().is_object()) << game.why();
    game.seconds(91);
    EXPECT_FALSE(game.state()["onboarding"]["completed"].get<bool>());
    EXPECT_EQ(advertsShown(game), 0);
    EXPECT_LE(kktest::playByPointers(
                  game, 60, [] { return kktest::onboardingSection().value("completed", false); }),
              60);
    EXPECT_EQ(game.state()["services"]["interstitial"]["grace"], 180);
    game.seconds(180 + 89);
    EXPECT_TRUE(interReports(game).empty()) << "a report inside the grace or the first period";
    EXPECT_EQ(advertsShown(game), 0);
    game.seconds(2);
    EXPECT_EQ(interReports(game), std::vector<int>{1});
    EXPECT_EQ(advertsShown(game), 1);
}

// A report that falls due while a run is lifted waits until the run is put down and the
// player's finger has rested: the card never comes up under a move.
TEST_F(InterstitialCadence, ADueAdvertWaitsForAMomentOfRest) {
    content.edit("interstitial", [](json& j) { j["restSeconds"] = 1.0; });
    GameHarness game(options());
    ASSERT_TRUE(game.state().is_object()) << game.why();
    game.seconds(2.5);
    ASSERT_TRUE(game.tap("KeySlot_0"));
    ASSERT_GT(game.game()["slots"][0]["selected"].get<int>(), 0);
    game.seconds(2.0);
    EXPECT_TRUE(interReports(game).empty()) << "reported while a run was lifted";
    EXPECT_TRUE(game.state()["services"]["interstitial"]["waitingForRest"].get<bool>());
    ASSERT_TRUE(game.tap("KeySlot_0"));  // put down again
    game.seconds(0.8);
    EXPECT_TRUE(interReports(game).empty()) << "reported less than a second after a press";
    game.seconds(0.5);
    EXPECT_EQ(interReports(game), std::vector<int>{1});
}

TEST_F(InterstitialCadence, APeriodBelowOneSecondIsRefusedAtContentLoad) {
    // Replaces the 3 set by the fixture, before the game reads its content.
    content.edit("interstitial", [](json& j) { j["interstitialCallPeriod"] = 0; });
    GameHarness game(options());
    EXPECT_NE(game.state()["scene"]["buildIndex"], 2);
    EXPECT_EQ(game.engine().exitCode(), 3);
}

}  // namespace
