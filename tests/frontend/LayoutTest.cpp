// Places on screen that must never collide, measured from the layouts the game uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "economy/BoxLockLayout.h"
#include "economy/BoxLook.h"
#include "frontend/window/FontLocator.h"
#include "frontend/window/GlyphAtlas.h"
#include "game/GameHarnessSupport.h"
#include "platform/Camera.h"
#include "platform/Rendering.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "presentation/ComboFeedback.h"
#include "presentation/MergeRewardFeedback.h"
#include "support/GameHarness.h"

namespace {

// An upright rectangle, used for box fronts in world units and for the screen in pixels. Overlap
// is strict, so 0..1 and 1..2 share an edge without colliding; inside() is inclusive, so a
// rectangle may reach the very edge of its container.
struct Rect {
    glm::vec2 min, max;
    bool overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool inside(const Rect& o) const {
        return min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y;
    }
};

// The point given need not be the middle of the lock's height, because the reach below and above
// it are separate constants. Sideways the lock is symmetric.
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
            // The front is sized by the box's places, not by the locks in use, so a single lock is
            // also tried on the front of a twelve-place box.
            const glm::vec2 front = BoxLockLayout::FrontFor(places);
            const std::vector<glm::vec2> at = BoxLockLayout::Places(count, front.y);
            ASSERT_EQ(at.size(), static_cast<size_t>(count));
            // The front is centred on x = 0 and stands on y = 0, the same frame in which the
            // places are given.
            const Rect face{{-front.x * 0.5f, 0.0f}, {front.x * 0.5f, front.y}};
            // The extremes start the wrong way round, so the first lock replaces all four.
            float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
            for (size_t i = 0; i < at.size(); ++i) {
                const Rect r = lockAt(at[i]);
                EXPECT_TRUE(r.inside(face)) << "lock " << i;
                // Starting at i + 1 compares each pair once and keeps a lock from being compared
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
            // The gap under the lowest lock must equal the gap over the highest: on a front 3.0
            // high, locks reaching up to 2.8 must start at 0.2.
            EXPECT_NEAR(low, front.y - high, 1e-4f);
        }
}

TEST(BoxLockLayout, RowsAreEvenAndEvenlySpaced) {
    struct Case {
        int count;
        // Locks in each row, in the order in which Places() returns the rows.
        std::vector<int> rows;
    } cases[] = {{1, {1}},    {2, {2}},     {6, {6}},    {7, {4, 3}},
                 {8, {4, 4}}, {11, {6, 5}}, {12, {6, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // One height serves every count, as only the split into rows and the sideways spacing are
        // looked at here.
        const std::vector<glm::vec2> at = BoxLockLayout::Places(c.count, 3.0f);
        std::vector<int> rows;
        for (size_t i = 0; i < at.size(); ++i) {
            // A change of y opens a new row. The comparison is exact, so locks of one row must
            // carry the identical y and follow each other in the list. For seven locks the fifth
            // one opens the second row, giving 4 and 3.
            if (i == 0 || at[i].y != at[i - 1].y) rows.push_back(0);
            ++rows.back();
            // Spacing is measured only between neighbours in a row. The difference is signed, so a
            // row must also run from left to right.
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
    // An inside-out rectangle: the first corner folded in sets both its min and its max.
    Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    bool any = false;
    std::vector<const platform::SceneObject*> todo{&popup};
    while (!todo.empty()) {
        const platform::SceneObject* o = todo.back();
        todo.pop_back();
        // Children are queued before the checks below, so an object that shows nothing itself
        // still has its descendants looked at.
        for (size_t i = 0; i < o->childCount(); ++i) todo.push_back(&o->child(i));
        const auto* rect = o->getComponent<platform::RectTransform>();
        const auto* label = o->getComponent<platform::Label>();
        const auto* image = o->getComponent<platform::Image>();
        if (!rect || (!label && !image)) continue;
        // When an object has both a label and an image, the label's alpha decides.
        if ((label ? label->alpha() : image->alpha()) < 0.5f) continue;
        glm::vec3 corners[4];
        rect->worldCorners(corners);
        // The pop-up's corners are in world space, so they go through the camera. Taking the
        // extremes of all four gives an upright rectangle that also encloses a tilted one.
        for (const glm::vec3& c : corners) {
            const glm::vec2 p(camera.worldToScreenPoint(c));
            r.min = glm::min(r.min, p);
            r.max = glm::max(r.max, p);
        }
        any = true;
    }
    return any ? std::optional<Rect>(r) : std::nullopt;
}

// A game past its tutorial on a screen of this size.
kktest::GameHarness::Options afterTutorialAt(glm::ivec2 size) {
    kktest::GameHarness::Options options = kktest::GameHarness::afterTutorial();
    options.width = size.x;
    options.height = size.y;
    return options;
}

// Relaunches on the game's own slots with the first two complete, the other bought ones empty
// and the locked ones still locked: a merge of two, one pop-up a slot.
bool relaunchWithTwoCompletedSlots(kktest::GameHarness& game) {
    int unlocked = 0, locked = 0;
    const nlohmann::json start = game.game();
    for (const auto& s : start["slots"]) (s["unlocked"].get<bool>() ? unlocked : locked)++;
    // The board keeps the game's own number of slots. With four unlocked and five locked, say, it
    // becomes two complete, two empty and five locked. This needs at least two unlocked slots,
    // otherwise the board would come out too long.
    std::vector<KeySlotData> board{kktest::completed(0), kktest::completed(1)};
    while (static_cast<int>(board.size()) < unlocked) board.push_back({true, {}});
    for (int i = 0; i < locked; ++i) board.push_back(kktest::locked());
    // The board has to be written before the relaunch, which is what brings the game up on it.
    kktest::writeBoard(board);
    return game.relaunch();
}

// On every screen the game is laid out for, the leftmost slot's pop-up included.
class PopUps : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(PopUps, AComboOfTwoKeepsEveryPopUpApartOnTheScreenAndClearOfTheMoneyBar) {
    kktest::GameHarness game{afterTutorialAt(GetParam())};
    ASSERT_TRUE(relaunchWithTwoCompletedSlots(game)) << game.why();
    game.frames(5);
    // The bar is measured once, before the merge, and each later frame is held against that
    // rectangle.
    const platform::SceneObject* bar = platform::scenes().findObject("MoneyPanel");
    ASSERT_NE(bar, nullptr);
    const auto barRect = bar->getComponent<platform::RectTransform>()->screenRect();
    const Rect money{{barRect.xMin(), barRect.yMin()}, {barRect.xMax(), barRect.yMax()}};

    ASSERT_TRUE(game.click("MergeButton"));
    int seen = 0;
    size_t most = 0;
    // At sixty frames a second this watches three seconds, checking each frame because the pop-ups
    // move and a collision may last only briefly.
    for (int f = 0; f < 180; ++f) {
        game.frames(1);
        const platform::Camera* camera = platform::Camera::main();
        ASSERT_NE(camera, nullptr);
        std::vector<std::pair<std::string, Rect>> popups;
        // Both kinds go into one list, so money pop-ups are compared with each other as well as
        // with the combo banner. Those too faded to read are left out.
        for (const MergeRewardFeedback* p :
             platform::scenes().findObjectsOfType<MergeRewardFeedback>())
            if (auto r = shown(p->object(), *camera)) popups.push_back({"money", *r});
        for (const ComboFeedback* p : platform::scenes().findObjectsOfType<ComboFeedback>())
            if (auto r = shown(p->object(), *camera)) popups.push_back({"combo", *r});
        // The largest number readable in a single frame, which shows that the pop-ups really were
        // on screen together when they were compared.
        most = std::max(most, popups.size());
        const Rect screen{{0.0f, 0.0f}, glm::vec2(GetParam())};
        for (size_t i = 0; i < popups.size(); ++i) {
            ++seen;
            // The name of the kind is kept beside each rectangle only for these messages.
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
    // Without this, a merge that showed no pop-up at all would pass the loop unchecked.
    EXPECT_GT(seen, 0);
    EXPECT_GE(most, 3u);  // two money pop-ups and the banner at once
}

// "#RRGGBB" or "#RRGGBBAA", channels 0..1.
glm::vec4 colour(const std::string& hex) {
    // Reads the two hex digits at the given offset, offset 0 being the hash sign. "#FF8000" gives
    // 255, 128 and 0, so 1.0, about 0.502 and 0.0; with only seven characters there is no alpha
    // pair and the colour is opaque.
    auto channel = [&](size_t at) {
        return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(1), channel(3), channel(5), hex.size() >= 9 ? channel(7) : 1.0f};
}

// WCAG relative luminance and contrast ratio.
float luminance(glm::vec3 c) {
    // Undoes the sRGB curve, since the weights below hold for linear light. They add up to one, so
    // white gives 1 and black gives 0.
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.x) + 0.7152f * linear(c.y) + 0.0722f * linear(c.z);
}
float contrast(glm::vec3 a, glm::vec3 b) {
    const float la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White against
    // black gives 1.05 / 0.05 = 21, and two equal colours give 1, the lowest possible result.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// A see-through colour laid over an opaque one, as the window blends them.
glm::vec3 over(glm::vec4 top, glm::vec3 under) {
    // The top colour's alpha is its share of the mix: white at 0.5 over black gives mid grey, and
    // at 0 the lower colour comes through unchanged.
    return glm::mix(under, glm::vec3(top), top.w);
}

nlohmann::json content(const std::string& name) {
    // Reads the content from the source folder. If the file cannot be opened the parse throws, so
    // the test fails instead of running without its colours.
    std::ifstream in(std::filesystem::path(KK_SOURCE_CONTENT_DIR) / (name + ".json"));
    return nlohmann::json::parse(in);
}

// Everything a pop-up can rise over: the table, the trays, every key, both boxes' wood (the
// box's payout rises off its lid), and plain white and black for anything else.
std::vector<std::pair<std::string, glm::vec3>> grounds() {
    std::vector<std::pair<std::string, glm::vec3>> out{{"white", glm::vec3(1.0f)},
                                                       {"black", glm::vec3(0.0f)}};
    const nlohmann::json look = content("board")["look"];
    // Converting to three channels drops any alpha, so every ground counts as opaque.
    out.push_back({"table", glm::vec3(colour(look["groundColor"]))});
    out.push_back({"tray", glm::vec3(colour(look["slotColor"]))});
    const nlohmann::json keys = content("keys"), boxes = content("boxes");
    for (const auto& k : keys["keys"])
        out.push_back({"key " + std::to_string(k["number"].get<int>()),
                       glm::vec3(colour(k["outsideColor"]))});
    // All templates are listed, not just the box on screen, so a colour added to the content is
    // covered without touching the tests.
    for (const auto& t : boxes["boxTemplates"]) {
        out.push_back(
            {"lid of " + t["name"].get<std::string>(), glm::vec3(colour(t["flapColor"]))});
        out.push_back(
            {"body of " + t["name"].get<std::string>(), glm::vec3(colour(t["bodyColor"]))});
    }
    return out;
}

// How tall a bold figure stands, as a share of the font's size, in the font the game draws.
float figureHeight() {
    // The static makes the atlas once for the whole run, as this is asked for on every frame. A
    // capital 35 pixels tall at a base size of 50 would give a share of 0.7.
    static const float share = [] {
        GlyphAtlas atlas(FontLocator::find(KK_SOURCE_CONTENT_DIR));
        return atlas.capHeight(true) / static_cast<float>(GlyphAtlas::kBasePixels);
    }();
    return share;
}

// The pop-up's text, the plate behind it, and how tall its figures stand on the screen.
struct Drawn {
    // Both colours keep their alpha, because the contrast is worked out on the blended result.
    glm::vec4 text, plate;
    float figurePx;
};
std::optional<Drawn> drawn(const platform::SceneObject& popup, const platform::Camera& camera) {
    const platform::Label* label = nullptr;
    const platform::Image* plate = nullptr;
    const platform::RectTransform* rect = nullptr;
    std::vector<const platform::SceneObject*> todo{&popup};
    // Walks the whole tree as shown() does, but keeps single parts: if there were several labels,
    // the last one visited would win. A banner with two texts is therefore measured separately in
    // its own test.
    while (!todo.empty()) {
        const platform::SceneObject* o = todo.back();
        todo.pop_back();
        for (size_t i = 0; i < o->childCount(); ++i) todo.push_back(&o->child(i));
        if (o->name() == "Plate") plate = o->getComponent<platform::Image>();
        if (const auto* l = o->getComponent<platform::Label>()) {
            label = l;
            rect = o->getComponent<platform::RectTransform>();
        }
    }
    // A pop-up with no label, or with an empty one, counts as not drawn, and the callers treat
    // that as a failure.
    if (!label || !rect || label->text().empty()) return std::nullopt;
    glm::vec3 corners[4];
    rect->worldCorners(corners);
    // The distance on screen between two neighbouring corners, taken as the height of the label's
    // rectangle in pixels.
    const float px = glm::distance(glm::vec2(camera.worldToScreenPoint(corners[0])),
                                   glm::vec2(camera.worldToScreenPoint(corners[1])));
    // Pixels per layout unit, times the font size, times the share a figure takes of it. A
    // rectangle 100 units high that covers 60 pixels, with a font size of 40 and a share of 0.7,
    // gives 60 * 40 / 100 * 0.7 = 16.8. Without a plate the alpha of 0 lets the ground show
    // through as it is.
    return Drawn{label->color(), plate ? plate->color() : glm::vec4(0.0f),
                 px * label->fontSize() / rect->sizeDelta().y * figureHeight()};
}

TEST_P(PopUps, EveryPopUpReadsLargeAndStandsOutFromWhatIsBehindItForItsWholeLife) {
    kktest::GameHarness game{afterTutorialAt(GetParam())};
    ASSERT_TRUE(relaunchWithTwoCompletedSlots(game)) << game.why();
    game.frames(5);
    const auto behind = grounds();

    ASSERT_TRUE(game.click("MergeButton"));
    // How tall each kind of pop-up's figures stood, once grown.
    float tallest[2] = {0.0f, 0.0f};
    int checked = 0;
    for (int f = 0; f < 180; ++f) {
        game.frames(1);
        const platform::Camera* camera = platform::Camera::main();
        ASSERT_NE(camera, nullptr);
        // The number says which kind it is, 0 for money and 1 for combo, and also indexes tallest.
        // The list is gathered afresh after each frame, so no pointer is kept past the frame it
        // was found in.
        std::vector<std::pair<int, const platform::SceneObject*>> popups;
        for (const MergeRewardFeedback* p :
             platform::scenes().findObjectsOfType<MergeRewardFeedback>())
            popups.push_back({0, &p->object()});
        for (const ComboFeedback* p : platform::scenes().findObjectsOfType<ComboFeedback>())
            popups.push_back({1, &p->object()});
        for (const auto& [kind, popup] : popups) {
            const auto d = drawn(*popup, *camera);
            ASSERT_TRUE(d) << "a pop-up without its text";
            // The maximum over the pop-up's life, so frames in which it is still growing do not
            // count against it.
            tallest[kind] = std::max(tallest[kind], d->figurePx);
            if (d->text.w <= 0.003f) continue;  // not drawn at all
            for (const auto& [what, ground] : behind) {
                // The plate is blended over the ground first and the text over that result, the
                // order in which they are seen. A fading plate drifts towards the ground and
                // fading text towards the plate, so the ratio has to hold during the fade as well.
                const glm::vec3 plate = over(d->plate, ground);
                ++checked;
                EXPECT_GE(contrast(over(d->text, plate), plate), 3.0f)
                    << "frame " << f << ": " << (kind ? "combo" : "money") << " pop-up over "
                    << what;
            }
        }
    }
    EXPECT_GT(checked, 0);
    // The size floor applies to this one screen; on the others the sizes are only printed.
    if (GetParam() == glm::ivec2(540, 960)) {
        EXPECT_GE(tallest[0], 16.0f) << "money pop-up";
        EXPECT_GE(tallest[1], 16.0f) << "combo pop-up";
    }
    std::cout << "[ pop-ups  ] " << GetParam().x << "x" << GetParam().y << ": figures "
              << tallest[0] << " px (money), " << tallest[1] << " px (combo)\n";
}

TEST_P(PopUps, AnOpenedBoxsPayoutReadsLargeAndStandsOutFromWhatIsBehindItForItsWholeLife) {
    kktest::GameHarness game{afterTutorialAt(GetParam())};
    // A box made by rule that wants the two keys on the first slot's top.
    const nlohmann::json start = game.game();
    std::vector<KeySlotData> board;
    // Every slot starts empty and keeps its own locked state, so only the first one has keys to
    // offer.
    for (const auto& s : start["slots"]) board.push_back({s["unlocked"].get<bool>(), {}});
    // The end of the list is the top of the slot. The two 1s there match the two locks of the box
    // saved below, and the 0 lies beneath them.
    board[0].keySlotKeyDataIndexList = {0, 1, 1};
    kktest::writeBoard(board);
    platform::saveStore().saveInt("preDefinedBoxIndex_", 7);
    platform::saveStore().saveInt("generatedBoxCountByAlgorithm_", 3);
    // The two lock entries are what the keys above must match, and 125 is the amount the pop-up is
    // later expected to show as "+125".
    platform::saveStore().saveRecord("generatedBoxData_", {{"boxLockDataIndexList", {1, 1}},
                                                           {"boxRewardDataIndexList", {0, 1, 2}},
                                                           {"boxTypeIndex", 0},
                                                           {"earnedMoneyAmount", 125}});
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    const auto behind = grounds();
    // The order matters: the slot is tapped first and the box second, and the payout is expected
    // from the pair.
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    ASSERT_TRUE(game.tap("Box")) << game.why();
    float tallest = 0.0f;
    int shownFrames = 0, checked = 0;
    for (int f = 0; f < 240; ++f) {
        game.frames(1);
        const platform::SceneObject* payout = platform::scenes().findObject("BoxPayoutFeedback");
        // The payout is missing before it appears and after it has gone. Those frames are skipped,
        // and shownFrames counts only the ones in which it stands.
        if (!payout) continue;
        ++shownFrames;
        const auto d = drawn(*payout, *platform::Camera::main());
        ASSERT_TRUE(d) << "a payout without its amount";
        // Checked on each frame, so an amount that counted up or changed on the way would fail.
        EXPECT_EQ(payout->getComponent<MergeRewardFeedback>()->moneyText->text(), "+125");
        tallest = std::max(tallest, d->figurePx);
        if (d->text.w <= 0.003f) continue;
        for (const auto& [what, ground] : behind) {
            const glm::vec3 plate = over(d->plate, ground);
            ++checked;
            EXPECT_GE(contrast(over(d->text, plate), plate), 3.0f)
                << "frame " << f << ": the payout over " << what;
        }
    }
    EXPECT_GE(shownFrames, 60) << "the payout stands for a second or more";
    EXPECT_GT(checked, 0);
    // Large: well over a merge's pop-up, on the small screen too.
    EXPECT_GE(tallest, GetParam().y >= 960 ? 32.0f : 24.0f);
    std::cout << "[ payout   ] " << GetParam().x << "x" << GetParam().y << ": figures " << tallest
              << " px\n";
}

TEST_P(PopUps, TheNewKindBannerReadsLargeAndStandsOutFromWhatIsBehindItForItsWholeLife) {
    kktest::GameHarness game{afterTutorialAt(GetParam())};
    // A complete slot of the highest kind a fresh game has: its merge unlocks the next.
    const nlohmann::json start = game.game();
    std::vector<KeySlotData> board;
    for (const auto& s : start["slots"]) board.push_back({s["unlocked"].get<bool>(), {}});
    // The saved number counts kinds from one, while completed() takes an index from zero: a 5
    // there would ask for index 4.
    board[0] = kktest::completed(start["unlockedKeyNumber"].get<int>() - 1);
    kktest::writeBoard(board);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);
    const auto behind = grounds();
    ASSERT_TRUE(game.click("MergeButton")) << game.why();
    // Kept as a minimum, unlike the tallest of the other pop-ups: neither text may drop below the
    // limit at any time while the banner is at full size.
    float smallest = 1e9f;
    int shownFrames = 0;
    for (int f = 0; f < 360; ++f) {
        game.frames(1);
        const platform::SceneObject* banner = platform::scenes().findObject("NewKindBanner");
        if (!banner) continue;
        ++shownFrames;
        const platform::Camera& camera = *platform::Camera::main();
        const platform::SceneObject* plateObj = banner->findChild("Canvas")->findChild("Plate");
        ASSERT_NE(plateObj, nullptr);
        // Title and number stand on the same plate, so its colour is read once a frame for both.
        const glm::vec4 plateColour = plateObj->getComponent<platform::Image>()->color();
        for (const char* part : {"Title", "Number"}) {
            const platform::SceneObject* o = banner->findChild("Canvas")->findChild(part);
            ASSERT_NE(o, nullptr) << part;
            const auto* label = o->getComponent<platform::Label>();
            const auto* rect = o->getComponent<platform::RectTransform>();
            glm::vec3 corners[4];
            rect->worldCorners(corners);
            const float px = glm::distance(glm::vec2(camera.worldToScreenPoint(corners[0])),
                                           glm::vec2(camera.worldToScreenPoint(corners[1])));
            // The same sum as in drawn(), done for each of the banner's two labels.
            const float figurePx = px * label->fontSize() / rect->sizeDelta().y * figureHeight();
            // Frames in which the banner is still growing or shrinking are left out of the size,
            // though their contrast is checked like any other.
            if (banner->localScale().x >= 0.99f) smallest = std::min(smallest, figurePx);
            for (const auto& [what, ground] : behind) {
                const glm::vec3 plate = over(plateColour, ground);
                EXPECT_GE(contrast(over(label->color(), plate), plate), 3.0f)
                    << "frame " << f << ": the banner's " << part << " over " << what;
            }
        }
    }
    EXPECT_GE(shownFrames, 90) << "the banner stands for a second and a half or more";
    // The loop runs for 360 frames, twice this limit, so a banner that stayed too long would be
    // noticed and not cut off by the end of the loop.
    EXPECT_LE(shownFrames, 180) << "a short banner";
    EXPECT_GE(smallest, GetParam().y >= 960 ? 24.0f : 16.0f);
    std::cout << "[ banner   ] " << GetParam().x << "x" << GetParam().y << ": figures " << smallest
              << " px at least\n";
}

// This amount is compared with the lid's colour directly, with no plate between them. Each look's
// text is tried against every template's lid, whichever box is on screen.
TEST(BoxPayout, TheAmountOnEveryBoxLidStandsOutFromTheWood) {
    kktest::GameHarness game{kktest::GameHarness::afterTutorial()};
    game.frames(5);
    const auto looks = platform::scenes().findObjectsOfType<BoxLook>();
    // An empty list would skip the loop and pass without comparing anything.
    ASSERT_FALSE(looks.empty());
    const nlohmann::json boxes = content("boxes");
    for (const BoxLook* look : looks) {
        ASSERT_TRUE(look->moneyText);
        const glm::vec3 text(look->moneyText->color());
        for (const auto& t : boxes["boxTemplates"])
            EXPECT_GE(contrast(text, glm::vec3(colour(t["flapColor"]))), 3.0f)
                << "on the lid of " << t["name"].get<std::string>();
    }
}

// The level's label stays off the box on every portrait screen the game is laid out for.
class LevelLabel : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(LevelLabel, SitsClearOfTheBox) {
    kktest::GameHarness game{afterTutorialAt(GetParam())};
    game.frames(5);
    const platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    const platform::SceneObject* label = platform::scenes().findObject("LevelText");
    ASSERT_NE(label, nullptr);
    // The label lies on the screen already, so its rectangle is taken as it is, while the box has
    // to be projected through the camera.
    const auto r = label->getComponent<platform::RectTransform>()->screenRect();
    const Rect text{{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
    // The box's body and lid are unit shapes scaled to size: their corners, as drawn.
    Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    int parts = 0;
    for (const char* name : {"BoxBody", "Lid"}) {
        const platform::SceneObject* part = platform::scenes().findObject(name);
        if (!part) continue;
        ++parts;
        // The three bits of k choose the sides: k = 5 is binary 101, so x and z are +0.5 and y is
        // -0.5. All eight corners are needed, since which of them end up outermost depends on the
        // view.
        for (int k = 0; k < 8; ++k) {
            const glm::vec4 corner(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f,
                                   1.0f);
            // The object's matrix brings in its scale, turn and position before the camera
            // projects the point. Body and lid share one rectangle, so any space between them
            // counts as box too.
            const glm::vec2 p(camera->worldToScreenPoint(glm::vec3(part->localToWorld() * corner)));
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
    }
    // A part that was not found is skipped above; this makes that a failure instead of measuring
    // half a box.
    ASSERT_EQ(parts, 2);
    EXPECT_FALSE(text.overlaps(box)) << "label " << text.min.y << ".." << text.max.y << ", box "
                                     << box.min.y << ".." << box.max.y;
}

// The last argument names each run after its screen, such as 540x960. Test names must be unique
// and may hold only letters, digits and underscores, so a size can be listed only once.
INSTANTIATE_TEST_SUITE_P(Screens, LevelLabel,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(600, 800),
                                           glm::ivec2(720, 1280), glm::ivec2(540, 1170),
                                           glm::ivec2(360, 640)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& screen) {
                             return std::to_string(screen.param.x) + "x" +
                                    std::to_string(screen.param.y);
                         });

// Each PopUps test runs on each of these screens. A size added here must also meet the pixel
// limits in those tests, some of which change at a height of 960.
INSTANTIATE_TEST_SUITE_P(Screens, PopUps,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(720, 1280),
                                           glm::ivec2(360, 640)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& screen) {
                             return std::to_string(screen.param.x) + "x" +
                                    std::to_string(screen.param.y);
                         });

}  // namespace
