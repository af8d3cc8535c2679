// A box's open locks leave the row and the locks left slide together, centred again.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "economy/BoxLock.h"
#include "foundation/Keys.h"
#include "game/GameHarnessSupport.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "support/GameHarness.h"

namespace {

using Kestrune::SaveManager::Keys;

// The lock places' centres across the box, left to right, of the locks still standing.
std::vector<float> lockXs() {
    std::vector<float> xs;
    for (const BoxLock* lock : platform::scenes().findObjectsOfType<BoxLock>())
        if (const platform::SceneObject* place = lock->object().parent())
            xs.push_back(place->localPosition().x);
    std::sort(xs.begin(), xs.end());
    return xs;
}

TEST(BoxCloseUp, TheLocksLeftAfterAFeedSlideTogetherCentredWithMotion) {
    struct Case {
        std::vector<int> locks;  // the box asks for these kinds
        int fedSlot;             // the slot whose run is fed
        size_t left;             // locks standing after the feed
    } cases[] = {
        {{2, 2, 1, 1}, 0, 2},        // the left two go: the right two were off centre
        {{1, 1, 2, 2, 2, 2}, 1, 2},  // the right four go: the two on the left close up
        {{1, 2, 1}, 0, 1},           // the middle one stays, alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.locks));
        kktest::GameHarness game{kktest::GameHarness::afterTutorial()};
        kktest::writeBoard({{true, {1, 1}},
                            {true, {2, 2, 2, 2}},
                            {true, {}},
                            {true, {}},
                            kktest::locked(),
                            kktest::locked(),
                            kktest::locked(),
                            kktest::locked(),
                            kktest::locked(),
                            kktest::locked()});
        platform::saveStore().saveInt(Keys::PRE_DEFINED_BOX_INDEX, 7);
        platform::saveStore().saveInt(Keys::GENERATED_BOX_COUNT_BY_ALGORITHM, 3);
        platform::saveStore().saveRecord(Keys::GENERATED_BOX_DATA,
                                         nlohmann::json{{"boxLockDataIndexList", c.locks},
                                                        {"boxRewardDataIndexList", {0}},
                                                        {"boxTypeIndex", 0},
                                                        {"earnedMoneyAmount", 50}});
        ASSERT_TRUE(game.relaunch()) << game.why();
        game.seconds(1.0);
        ASSERT_EQ(lockXs().size(), c.locks.size());
        ASSERT_TRUE(game.tap("KeySlot_" + std::to_string(c.fedSlot)) && game.tap("Box"))
            << game.why();
        // The keys reach their locks, the locks open and go, and the others start to move.
        bool moved = false;
        std::vector<float> before;
        for (int f = 0; f < 180; ++f) {
            game.frames(1);
            const std::vector<float> now = lockXs();
            if (now.size() == c.left && !before.empty() && before.size() == c.left && now != before)
                moved = true;
            before = now;
        }
        const std::vector<float> xs = lockXs();
        ASSERT_EQ(xs.size(), c.left);
        EXPECT_NEAR(xs.front(), -xs.back(), 1e-3f) << "the locks left are not centred";
        if (c.left > 1) {
            EXPECT_TRUE(moved) << "the locks jumped to their places";
        }
    }
}

}  // namespace
