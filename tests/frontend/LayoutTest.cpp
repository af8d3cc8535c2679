// Places on screen that must never collide, measured from the layouts the game uses.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "economy/BoxLockLayout.h"
#include "game/GameHarnessSupport.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "presentation/ComboFeedback.h"
#include "presentation/MergeRewardFeedback.h"
#include "support/GameHarness.h"

namespace {

// An axis-aligned box, used for places on a box's front as well as for screen pixels.
struct Rect {
    glm::vec2 min, max;
    bool overlaps(const Rect& o) const {
        // Strict comparisons, so boxes that merely share an edge do not overlap: for 0 to 1 and 1
        // to 2 the test 1 < 1 fails.
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool inside(const Rect& o) const {
        // Edges may coincide here, so a box that fills the other exactly still counts as inside.
        return min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y;
    }
};

// The reach below and above the centre are separate constants, so the centre need not be the
// middle of the rectangle's height.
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
            // Places measures x from the middle of the front and y from its bottom edge, so the
            // face runs half a width to each side and from 0 upwards.
            const Rect face{{-front.x * 0.5f, 0.0f}, {front.x * 0.5f, front.y}};
            // Start far outside the front, so the first lock replaces all four.
            float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
            for (size_t i = 0; i < at.size(); ++i) {
                const Rect r = lockAt(at[i]);
                EXPECT_TRUE(r.inside(face)) << "lock " << i;
                // Starting at i + 1 checks each pair once and keeps a lock from being compared
                // with itself.
                for (size_t j = i + 1; j < at.size(); ++j)
                    EXPECT_FALSE(r.overlaps(lockAt(at[j]))) << "locks " << i << " and " << j;
                left = std::min(left, r.min.x);
                right = std::max(right, r.max.x);
                low = std::min(low, r.min.y);
                high = std::max(high, r.max.y);
            }
            // Centred both ways.
            EXPECT_NEAR(left, -right, 1e-4f);
            // The gap under the lowest lock equals the gap over the highest. On a front 3 high,
            // locks reaching from 0.5 to 2.5 leave 0.5 at both ends.
            EXPECT_NEAR(low, front.y - high, 1e-4f);
        }
}

TEST(BoxLockLayout, RowsAreEvenAndEvenlySpaced) {
    struct Case {
        int count;
        // Expected row lengths in the order Places returns them. Six locks still fit one row,
        // while seven split into 4 and 3, the longer row first.
        std::vector<int> rows;
    } cases[] = {{1, {1}},    {2, {2}},     {6, {6}},    {7, {4, 3}},
                 {8, {4, 4}}, {11, {6, 5}}, {12, {6, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<glm::vec2> at = BoxLockLayout::Places(c.count, 3.0f);
        std::vector<int> rows;
        for (size_t i = 0; i < at.size(); ++i) {
            // A change of y opens a new row. The comparison is exact, so the locks of a row have
            // to share the very same y and follow one another in the list.
            if (i == 0 || at[i].y != at[i - 1].y) rows.push_back(0);
            ++rows.back();
            if (i > 0 && at[i].y == at[i - 1].y) {
                EXPECT_NEAR(at[i].x - at[i - 1].x, BoxLockLayout::kSpacing, 1e-4f);
            }
        }
        EXPECT_EQ(rows, c.rows);
    }
}

// The screen rectangle of what a pop-up shows (its icon and text), or nothing while it has
// faded too far to be read.
std::optional<Rect> shown(const platform::SceneObject& popup, const platform::Camera& camera) {
    // Turned inside out on purpose, so the first corner sets both min and max.
    Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    bool any = false;
    std::vector<const platform::SceneObject*> todo{&popup};
    while (!todo.empty()) {
        const platform::SceneObject* o = todo.back();
        todo.pop_back();
        // Children are queued before the checks below, so skipping an object that draws nothing,
        // or has faded, does not skip what hangs under it.
        for (size_t i = 0; i < o->childCount(); ++i) todo.push_back(&o->child(i));
        const auto* rect = o->getComponent<platform::RectTransform>();
        const auto* label = o->getComponent<platform::Label>();
        const auto* image = o->getComponent<platform::Image>();
        if (!rect || (!label && !image)) continue;
        // The label's alpha decides if an object has both. At 0.5 it still counts as shown, at 0.4
        // it does not.
        if ((label ? label->alpha() : image->alpha()) < 0.5f) continue;
        glm::vec3 corners[4];
        rect->worldCorners(corners);
        for (const glm::vec3& c : corners) {
            // Building a vec2 from the screen point drops its depth.
            const glm::vec2 p(camera.worldToScreenPoint(c));
            r.min = glm::min(r.min, p);
            r.max = glm::max(r.max, p);
        }
        any = true;
    }
    return any ? std::optional<Rect>(r) : std::nullopt;
}

// On every screen the game is laid out for, the leftmost slot's pop-up included.
class PopUps : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(PopUps, AComboOfTwoKeepsEveryPopUpApartOnTheScreenAndClearOfTheMoneyBar) {
    kktest::GameHarness::Options options = kktest::GameHarness::afterTutorial();
    options.width = GetParam().x;
    options.height = GetParam().y;
    kktest::GameHarness game{options};
    int unlocked = 0, locked = 0;
    const nlohmann::json start = game.game();
    // The conditional chooses which of the two counters goes up.
    for (const auto& s : start["slots"]) (s["unlocked"].get<bool>() ? unlocked : locked)++;
    // Rebuilds a board with the starting number of slots: two completed ones for the combo, empty
    // ones up to the unlocked count, then the locked ones. With 4 unlocked and 2 locked that is 2
    // completed, 2 empty and 2 locked.
    std::vector<KeySlotData> board{kktest::completed(0), kktest::completed(1)};
    while (static_cast<int>(board.size()) < unlocked) board.push_back({true, {}});
    for (int i = 0; i < locked; ++i) board.push_back(kktest::locked());
    kktest::writeBoard(board);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.frames(5);
    const platform::SceneObject* bar = platform::scenes().findObject("MoneyPanel");
    ASSERT_NE(bar, nullptr);
    // Measured once before the merge, so the checks below take the bar to stay where it is.
    const auto barRect = bar->getComponent<platform::RectTransform>()->screenRect();
    const Rect money{{barRect.xMin(), barRect.yMin()}, {barRect.xMax(), barRect.yMax()}};

    ASSERT_TRUE(game.click("MergeButton"));
    int seen = 0;
    size_t most = 0;
    // Advances one frame at a time, because the pop-ups change while they are shown and an overlap
    // could last just a few frames.
    for (int f = 0; f < 180; ++f) {
        game.frames(1);
        const platform::Camera* camera = platform::Camera::main();
        ASSERT_NE(camera, nullptr);
        std::vector<std::pair<std::string, Rect>> popups;
        for (const MergeRewardFeedback* p :
             platform::scenes().findObjectsOfType<MergeRewardFeedback>())
            if (auto r = shown(p->object(), *camera)) popups.push_back({"money", *r});
        for (const ComboFeedback* p : platform::scenes().findObjectsOfType<ComboFeedback>())
            if (auto r = shown(p->object(), *camera)) popups.push_back({"combo", *r});
        most = std::max(most, popups.size());
        const Rect screen{{0.0f, 0.0f}, glm::vec2(GetParam())};
        for (size_t i = 0; i < popups.size(); ++i) {
            // Adds one for each pop-up in each frame, so a pop-up shown for ten frames counts ten
            // times.
            ++seen;
            EXPECT_FALSE(popups[i].second.overlaps(money))
                << "frame " << f << ": " << popups[i].first;
            EXPECT_TRUE(popups[i].second.inside(screen))
                << "frame " << f << ": " << popups[i].first << " from " << popups[i].second.min.x
                << " to " << popups[i].second.max.x;
            for (size_t j = i + 1; j < popups.size(); ++j)
                EXPECT_FALSE(popups[i].second.overlaps(popups[j].second))
                    << "frame " << f << ": " << popups[i].first << " and " << popups[j].first << " "
                    << popups[i].second.min.x << ".." << popups[i].second.max.x << " / "
                    << popups[j].second.min.x << ".." << popups[j].second.max.x;
        }
    }
    // Without these two checks a run that showed no pop-ups would pass, since the loops above
    // would have nothing to compare.
    EXPECT_GT(seen, 0);
    EXPECT_GE(most, 3u);  // two money pop-ups and the banner at once
}

// The three sizes have the same shape, 9 to 16, and differ in their number of pixels.
INSTANTIATE_TEST_SUITE_P(Screens, PopUps,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(720, 1280),
                                           glm::ivec2(360, 640)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& screen) {
                             // gtest allows letters, digits and underscores in a test name, so the
                             // sizes are joined by an x, as in 540x960.
                             return std::to_string(screen.param.x) + "x" +
                                    std::to_string(screen.param.y);
                         });

}  // namespace
