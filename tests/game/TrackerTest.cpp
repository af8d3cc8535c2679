/*
 * Runs the tracker inside a test engine and reads back what it sent from two separate recorders,
 * one for analytics events and one for app events. The fixture loads a scene before each test body
 * fetches the shared tracker. Progress events and generic sends are checked in the first recorder,
 * milestones in the second. Milestone counts come from the shared save manager, so they must be
 * set there before the tracker is called.
 */
#include <gtest/gtest.h>

#include "foundation/SaveManager.h"
#include "services/Tracker.h"
#include "support/TestEngine.h"

namespace {

using Tracking::Tracker;

class TrackerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.addScene(0, "Tracking");
        app.loadScene(0);
    }
    const std::vector<nlohmann::json>& events() { return app->local().analytics().events(); }
    const std::vector<nlohmann::json>& appEvents() { return app->local().appEvents().events(); }

    // GoogleTest builds a new fixture for each test, so each one gets its own engine and
    // recorders.
    kktest::TestEngine app;
};

TEST_F(TrackerTest, ProgressEventsCarryTheirNamesAndLevelNumbers) {
    Tracker& t = Tracker::I();
    t.logsEnabled = true;  // the named events never log, whatever the flag says
    t.UnlockKeyNumberEvent(12);
    t.UnlockKeySlotEvent(0);
    t.UnlockedBox();
    ASSERT_EQ(events().size(), 3u);
    // UnlockedBox takes no number, yet its event must carry level 1.
    const std::pair<const char*, int> expected[] = {
        {"unlocked_key_number_", 12}, {"unlocked_key_slot_", 0}, {"unlocked_box_", 1}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events()[i]["type"], "custom");
        EXPECT_EQ(events()[i]["name"], expected[i].first);
        EXPECT_EQ(events()[i]["level"], expected[i].second);
        // Passes when "params" is absent or null; only a real value fails.
        EXPECT_FALSE(events()[i].contains("params") && !events()[i]["params"].is_null());
    }
    EXPECT_FALSE(app.log().contains(platform::LogLevel::Log, "tracking event"));
}

TEST_F(TrackerTest, GenericSendersLogOnlyWhenEnabled) {
    Tracker& t = Tracker::I();
    // Needs the flag to start off here, though the test above turns it on.
    t.Track("first");
    EXPECT_FALSE(app.log().contains(platform::LogLevel::Log, "tracking event first"));
    t.logsEnabled = true;
    t.Track("second", 7);
    t.Track("third", nlohmann::json{{"k", 3}});
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Log, "tracking event second"));
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Log, "tracking event third"));
    ASSERT_EQ(events().size(), 3u);
    // A send without a level, with or without params, must arrive as level 1.
    EXPECT_EQ(events()[0]["level"], 1);
    EXPECT_EQ(events()[1]["level"], 7);
    EXPECT_EQ(events()[2]["level"], 1);
    EXPECT_EQ(events()[2]["params"]["k"], 3);
}

TEST_F(TrackerTest, MilestonesAreSentOnlyAtTheirCounts) {
    struct Case {
        int count;
        bool rewardedSent;
        bool interSent;
    };
    const Case cases[] = {{0, false, false}, {4, true, false},  {6, true, false}, {25, true, true},
                          {30, false, true}, {40, false, true}, {9, false, false}};
    auto& save = Kestrune::SaveManager::SaveManager::I();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        save.watchedRewardedCount = c.count;
        save.watchedInterCount = c.count;
        // Events pile up across the cases, so only growth is compared.
        const size_t before = appEvents().size();
        Tracker::I().TrackWatchedRewarded();
        ASSERT_EQ(appEvents().size(), before + (c.rewardedSent ? 1 : 0));
        if (c.rewardedSent) {
            EXPECT_EQ(appEvents().back()["name"],
                      "Watched " + std::to_string(c.count) + " Rewarded Video");
        }
        // Measured again after the rewarded call: at 25 both calls send, and each must add exactly
        // one.
        const size_t mid = appEvents().size();
        Tracker::I().TrackWatchedInterCount();
        ASSERT_EQ(appEvents().size(), mid + (c.interSent ? 1 : 0));
        if (c.interSent) {
            EXPECT_EQ(appEvents().back()["name"],
                      "Watched " + std::to_string(c.count) + " Fullscreen Video");
        }
    }
    // Expected even though this test never sets logsEnabled.
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Log, "Tracking Watched Rewarded"));
}

}  // namespace
