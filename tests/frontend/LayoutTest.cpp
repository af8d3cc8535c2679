// Places on screen that must never collide, measured from the layouts the game uses.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "economy/BoxLockLayout.h"

namespace {

struct Rect {
    glm::vec2 min, max;
    bool overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool inside(const Rect& o) const {
        return min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y;
    }
};

Rect lockAt(glm::vec2 centre) {
    const float half = BoxLockLayout::kLockSize.x * 0.5f;
    return {{centre.x - half, centre.y - BoxLockLayout::kBelow},
            {centre.x + half, centre.y + BoxLockLayout::kAbove}};
}

TEST(BoxLockLayout, LocksNeverTouchAndStayOnTheFrontForEveryCountABoxCanHold) {
    // The largest box template has twelve places; every count up to it is played.
    for (int places : {6, 12})
        for (int count = 1; count <= places; ++count) {
            SCOPED_TRACE("box of " + std::to_string(places) + " places, " + std::to_string(count) +
                         " locks");
            const glm::vec2 front = BoxLockLayout::FrontFor(places);
            const std::vector<glm::vec2> at = BoxLockLayout::Places(count, front.y);
            ASSERT_EQ(at.size(), static_cast<size_t>(count));
            const Rect face{{-front.x * 0.5f, 0.0f}, {front.x * 0.5f, front.y}};
            float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
            for (size_t i = 0; i < at.size(); ++i) {
                const Rect r = lockAt(at[i]);
                EXPECT_TRUE(r.inside(face)) << "lock " << i;
                for (size_t j = i + 1; j < at.size(); ++j)
                    EXPECT_FALSE(r.overlaps(lockAt(at[j]))) << "locks " << i << " and " << j;
                left = std::min(left, r.min.x);
                right = std::max(right, r.max.x);
                low = std::min(low, r.min.y);
                high = std::max(high, r.max.y);
            }
            // Centred both ways.
            EXPECT_NEAR(left, -right, 1e-4f);
            EXPECT_NEAR(low, front.y - high, 1e-4f);
        }
}

TEST(BoxLockLayout, RowsAreEvenAndEvenlySpaced) {
    struct Case {
        int count;
        std::vector<int> rows;
    } cases[] = {{1, {1}},    {2, {2}},     {6, {6}},    {7, {4, 3}},
                 {8, {4, 4}}, {11, {6, 5}}, {12, {6, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<glm::vec2> at = BoxLockLayout::Places(c.count, 3.0f);
        std::vector<int> rows;
        for (size_t i = 0; i < at.size(); ++i) {
            if (i == 0 || at[i].y != at[i - 1].y) rows.push_back(0);
            ++rows.back();
            if (i > 0 && at[i].y == at[i - 1].y) {
                EXPECT_NEAR(at[i].x - at[i - 1].x, BoxLockLayout::kSpacing, 1e-4f);
            }
        }
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace
