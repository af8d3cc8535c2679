/*
 * Checks when an advert card appears and goes away. Completion reports reach the service through
 * the analytics object it listens to, and time reaches it through tick(), so the tests state exact
 * seconds without sleeping. A card opens on a completion once both the minimum seconds and the
 * minimum number of completions have gathered; closing it, by hand or by timeout, starts the wait
 * again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/JsonLinesAnalytics.h"
#include "engine/LocalAdverts.h"
#include "support/TempDir.h"

namespace {

class LocalAdvertsTest : public ::testing::Test {
  protected:
    kktest::TempDir dir;
    engine::EngineLog log{false};
    // Must stay below dir and log: members are built in order of declaration, and this one takes
    // both.
    engine::JsonLinesAnalytics analytics{dir.path(), log};
};

TEST_F(LocalAdvertsTest, ACardNeedsBothTheTimeAndTheReports) {
    engine::LocalAdverts adverts(
        analytics, {.minSecondsBetween = 30, .minReportsBetween = 2, .autoCloseSeconds = 0});
    std::vector<int> shown;
    adverts.addShownListener(
        [&](const platform::AdvertCard& c) { shown.push_back(c.levelNumber); });

    analytics.levelCompleted(1);
    analytics.levelCompleted(2);  // two reports, but too early
    EXPECT_FALSE(adverts.isShowing());
    // Exactly 30 seconds is enough, but passing time alone opens nothing; the next completion
    // does.
    adverts.tick(30);
    analytics.levelStarted(3);  // not a completion
    EXPECT_FALSE(adverts.isShowing());
    analytics.levelCompleted(3);
    ASSERT_TRUE(adverts.isShowing());
    EXPECT_EQ(adverts.card().levelNumber, 3);
    EXPECT_FALSE(adverts.card().title.empty());

    // If this one counted, level 5 would be the second report and open a card, and the list would
    // end as 3, 5 instead of 3, 6.
    analytics.levelCompleted(4);  // under a showing card: ignored, not counted
    adverts.close();
    EXPECT_FALSE(adverts.isShowing());
    adverts.tick(31);
    analytics.levelCompleted(5);
    EXPECT_FALSE(adverts.isShowing()) << "one report since the last card is not enough";
    analytics.levelCompleted(6);
    EXPECT_TRUE(adverts.isShowing());
    EXPECT_EQ(shown, (std::vector<int>{3, 6}));
}

TEST_F(LocalAdvertsTest, TheWaitCountsFromWhenTheLastCardClosed) {
    engine::LocalAdverts adverts(
        analytics, {.minSecondsBetween = 10, .minReportsBetween = 1, .autoCloseSeconds = 0});
    adverts.tick(10);
    analytics.levelCompleted(1);
    ASSERT_TRUE(adverts.isShowing());
    // These 20 seconds must not count. After the close, 5 seconds is short of 10, and 5 + 5 just
    // reaches it.
    adverts.tick(20);  // the card stays up for a while
    adverts.close();
    adverts.tick(5);
    analytics.levelCompleted(2);
    EXPECT_FALSE(adverts.isShowing());
    adverts.tick(5);
    analytics.levelCompleted(3);
    EXPECT_TRUE(adverts.isShowing());
}

TEST_F(LocalAdvertsTest, HeadlessCardsCloseThemselves) {
    engine::LocalAdverts adverts(
        analytics, {.minSecondsBetween = 0, .minReportsBetween = 1, .autoCloseSeconds = 3});
    std::vector<std::string> events;
    adverts.addShownListener([&](const platform::AdvertCard&) { events.push_back("shown"); });
    const int closedId =
        adverts.addClosedListener([&](const platform::AdvertCard&) { events.push_back("closed"); });

    analytics.levelCompleted(1);
    // 2.9 seconds is below the limit of 3; the next 0.2 brings it to 3.1 and closes the card.
    adverts.tick(2.9);
    EXPECT_TRUE(adverts.isShowing());
    adverts.tick(0.2);
    EXPECT_FALSE(adverts.isShowing());
    adverts.close();  // nothing to close: no second notice
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "closed"}));

    // The second card still closes at 3 seconds, but only the shown listener is left to record
    // anything.
    adverts.removeListener(closedId);
    analytics.levelCompleted(2);
    adverts.tick(3);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "closed", "shown"}));
    EXPECT_EQ(adverts.shownCount(), 2);
}

TEST_F(LocalAdvertsTest, StopsListeningWhenDestroyed) {
    { engine::LocalAdverts adverts(analytics, {}); }
    // The analytics object outlives the adverts, so a listener left registered would call into a
    // dead object. The test has no value to compare: getting past this call is the check.
    analytics.levelCompleted(1);  // must not reach the destroyed service
    SUCCEED();
}

}  // namespace
