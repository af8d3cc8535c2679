// The playing screen at every window shape the game is laid out for, measured from where things
// are drawn: the box of every lock count clear of the board, the labels clear of both, and the
// landscape layout's board, box and buttons on screen, apart and large enough to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "economy/BoxLock.h"
#include "economy/BoxLockLayout.h"
#include "foundation/Keys.h"
#include "game/GameHarnessSupport.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "presentation/ComboFeedback.h"
#include "support/GameHarness.h"

namespace {

using platform::SceneObject;

// A screen rectangle in pixels, origin bottom-left as the camera projects.
struct Area {
    glm::vec2 min{1e9f}, max{-1e9f};
    bool empty() const { return min.x > max.x; }
    void add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool overlaps(const Area& o) const {
        return !empty() && !o.empty() && min.x < o.max.x && o.min.x < max.x && min.y < o.max.y &&
               o.min.y < max.y;
    }
    bool inside(const Area& o) const {
        return min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y;
    }
};
std::ostream& operator<<(std::ostream& out, const Area& a) {
    return out << "(" << a.min.x << ", " << a.min.y << ")..(" << a.max.x << ", " << a.max.y << ")";
}

std::string shapeName(glm::ivec2 s) {
    return std::to_string(s.x) + "x" + std::to_string(s.y);
}

// Where a unit mesh scaled to size (a box part, a padlock) is drawn.
void addUnitShape(Area& area, const SceneObject& part, const platform::Camera& camera) {
    for (int k = 0; k < 8; ++k) {
        const glm::vec4 corner(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f,
                               1.0f);
        area.add(glm::vec2(camera.worldToScreenPoint(glm::vec3(part.localToWorld() * corner))));
    }
}

// The standing box as drawn: its body, its lid and every padlock on it.
Area boxArea(const platform::Camera& camera) {
    Area area;
    for (const char* name : {"BoxBody", "Lid"})
        if (const SceneObject* part = platform::scenes().findObject(name))
            addUnitShape(area, *part, camera);
    // A padlock's body hangs below its centre and its shackle stands above it.
    const glm::vec3 half = BoxLockLayout::kLockSize * 0.5f;
    for (const BoxLock* lock : platform::scenes().findObjectsOfType<BoxLock>())
        if (const SceneObject* body = lock->object().findChild("LockBody"))
            for (int k = 0; k < 8; ++k) {
                const glm::vec4 corner(k & 1 ? half.x : -half.x,
                                       k & 2 ? BoxLockLayout::kAbove : -BoxLockLayout::kBelow,
                                       k & 4 ? half.z : -half.z, 1.0f);
                area.add(
                    glm::vec2(camera.worldToScreenPoint(glm::vec3(body->localToWorld() * corner))));
            }
    return area;
}

// A slot's tray as the player taps it, its collider, in four lengths: a tray running away from
// the camera narrows on the screen, and the lengths' rectangles follow its outline.
std::vector<Area> colliderAreas(const SceneObject& o, const platform::Camera& camera) {
    std::vector<Area> out;
    const auto* collider = o.getComponent<platform::BoxCollider>();
    if (!collider) return out;
    glm::vec3 c, e[3];
    collider->worldBox(c, e);
    constexpr int kLengths = 4;
    for (int piece = 0; piece < kLengths; ++piece) {
        Area area;
        for (int k = 0; k < 8; ++k) {
            const float along = (static_cast<float>(piece + ((k & 4) ? 1 : 0)) / kLengths) - 0.5f;
            area.add(glm::vec2(camera.worldToScreenPoint(c + ((k & 1) ? 0.5f : -0.5f) * e[0] +
                                                         ((k & 2) ? 0.5f : -0.5f) * e[1] +
                                                         along * e[2])));
        }
        out.push_back(area);
    }
    return out;
}

// Slot i's lengths; no slot past the last.
std::vector<std::vector<Area>> slotAreas(const platform::Camera& camera) {
    std::vector<std::vector<Area>> out;
    for (int i = 0;; ++i) {
        const SceneObject* slot = platform::scenes().findObject("KeySlot_" + std::to_string(i));
        if (!slot) break;
        out.push_back(colliderAreas(*slot, camera));
    }
    return out;
}

bool overlapsAny(const Area& a, const std::vector<Area>& pieces) {
    return std::any_of(pieces.begin(), pieces.end(), [&](const Area& p) { return a.overlaps(p); });
}

// A widget's rectangle on the screen, or nothing while it is hidden.
std::optional<Area> widgetArea(const std::string& name) {
    const SceneObject* o = platform::scenes().findObject(name);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    const auto* rect = o->getComponent<platform::RectTransform>();
    if (!rect) return std::nullopt;
    const platform::Rect r = rect->screenRect();
    Area a;
    a.add({r.xMin(), r.yMin()});
    a.add({r.xMax(), r.yMax()});
    return a;
}

// A box made by rule standing on the board: `locks` locks on template `boxType`.
void writeBox(int boxType, int locks) {
    using Keys = Kestrune::SaveManager::Keys;
    platform::SaveStore& store = platform::saveStore();
    store.saveInt(Keys::PRE_DEFINED_BOX_INDEX, 7);
    store.saveInt(Keys::GENERATED_BOX_COUNT_BY_ALGORITHM, 3);
    std::vector<int> kinds;
    for (int i = 0; i < locks; ++i) kinds.push_back(1 + i % 5);
    store.saveRecord(Keys::GENERATED_BOX_DATA, nlohmann::json{{"boxTypeIndex", boxType},
                                                              {"earnedMoneyAmount", 120},
                                                              {"boxLockDataIndexList", kinds},
                                                              {"boxRewardDataIndexList", {0, 1}}});
}

// Every shape the game is laid out for: portrait from 9:21 to 3:4, and landscape windows and
// phones on their side.
const glm::ivec2 kPortrait[] = {{540, 1260}, {540, 1170}, {540, 960}, {360, 640},
                                {720, 1280}, {600, 800},  {720, 960}};
const glm::ivec2 kLandscape[] = {{960, 540}, {1280, 720}, {844, 390}};

class EveryShape : public ::testing::TestWithParam<glm::ivec2> {};

// The two box templates hold six and twelve places; a box uses any number of them up to that.
TEST_P(EveryShape, EveryBoxStandsClearOfTheBoardAndTheLabelsClearOfTheBox) {
    const glm::ivec2 size = GetParam();
    kktest::GameHarness::Options options = kktest::GameHarness::afterTutorial();
    options.width = size.x;
    options.height = size.y;
    kktest::GameHarness game{options};
    const Area screen{{0.0f, 0.0f}, glm::vec2(size)};
    struct Template {
        int index, places;
    };
    for (const Template t : {Template{0, 6}, Template{1, 12}})
        for (int locks = 1; locks <= t.places; ++locks) {
            SCOPED_TRACE(std::to_string(locks) + " locks on template " + std::to_string(t.index));
            writeBox(t.index, locks);
            ASSERT_TRUE(game.relaunch()) << game.why();
            game.seconds(2.0);  // the box slides in to its place
            ASSERT_EQ(static_cast<int>(platform::scenes().findObjectsOfType<BoxLock>().size()),
                      locks);
            const platform::Camera* camera = platform::Camera::main();
            ASSERT_NE(camera, nullptr);
            const Area box = boxArea(*camera);
            EXPECT_TRUE(box.inside(screen)) << "box " << box;
            const auto slots = slotAreas(*camera);
            ASSERT_EQ(slots.size(), 10u);
            for (size_t i = 0; i < slots.size(); ++i)
                EXPECT_FALSE(overlapsAny(box, slots[i])) << "box " << box << " over slot " << i;
            for (const char* name :
                 {"LevelText", "MoneyPanel", "SettingsButton", "GetKeyButton", "MergeButton"})
                if (const auto label = widgetArea(name)) {
                    EXPECT_FALSE(label->overlaps(box)) << name << " " << *label << ", box " << box;
                    for (size_t i = 0; i < slots.size(); ++i)
                        EXPECT_FALSE(overlapsAny(*label, slots[i]))
                            << name << " " << *label << " over slot " << i;
                }
        }
}

// What the combo banner shows (its plate and words), as drawn, while it is large enough to read.
std::optional<Area> bannerArea(const SceneObject& banner, const platform::Camera& camera) {
    Area area;
    std::vector<const SceneObject*> todo{&banner};
    while (!todo.empty()) {
        const SceneObject* o = todo.back();
        todo.pop_back();
        for (size_t i = 0; i < o->childCount(); ++i) todo.push_back(&o->child(i));
        const auto* rect = o->getComponent<platform::RectTransform>();
        if (!rect || (!o->getComponent<platform::Label>() && !o->getComponent<platform::Image>()))
            continue;
        glm::vec3 corners[4];
        rect->worldCorners(corners);
        for (const glm::vec3& c : corners) area.add(glm::vec2(camera.worldToScreenPoint(c)));
    }
    if (area.empty()) return std::nullopt;
    return area;
}

// For its whole life the banner covers nothing the player needs: not the box (a twelve-lock box,
// the tallest), no slot, no balance and no button.
TEST_P(EveryShape, TheComboBannerCoversNothingThePlayerNeeds) {
    const glm::ivec2 size = GetParam();
    kktest::GameHarness::Options options = kktest::GameHarness::afterTutorial();
    options.width = size.x;
    options.height = size.y;
    kktest::GameHarness game{options};
    std::vector<KeySlotData> board{kktest::completed(0), kktest::completed(1)};
    while (board.size() < 4) board.push_back({true, {}});
    while (board.size() < 10) board.push_back(kktest::locked());
    kktest::writeBoard(board);
    writeBox(1, 12);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(2.0);
    ASSERT_TRUE(game.click("MergeButton"));
    const Area screen{{0.0f, 0.0f}, glm::vec2(size)};
    int shown = 0;
    for (int f = 0; f < 240; ++f) {
        game.frames(1);
        const platform::Camera* camera = platform::Camera::main();
        ASSERT_NE(camera, nullptr);
        for (const ComboFeedback* combo : platform::scenes().findObjectsOfType<ComboFeedback>()) {
            const auto banner = bannerArea(combo->object(), *camera);
            if (!banner) continue;
            ++shown;
            SCOPED_TRACE("frame " + std::to_string(f));
            EXPECT_TRUE(banner->inside(screen)) << *banner;
            const Area box = boxArea(*camera);
            EXPECT_FALSE(banner->overlaps(box)) << "banner " << *banner << ", box " << box;
            const auto slots = slotAreas(*camera);
            for (size_t i = 0; i < slots.size(); ++i)
                EXPECT_FALSE(overlapsAny(*banner, slots[i])) << "slot " << i;
            for (const char* name :
                 {"MoneyPanel", "SettingsButton", "GetKeyButton", "ShuffleButton", "MergeButton"})
                if (const auto widget = widgetArea(name)) {
                    EXPECT_FALSE(banner->overlaps(*widget)) << name << " " << *widget;
                }
        }
    }
    EXPECT_GT(shown, 30);
}

// The new kind's banner, from its first frame to its last, covers nothing the player needs
// either; a merge of two complete slots shows the combo's banner first, then it.
TEST_P(EveryShape, TheNewKindBannerCoversNothingThePlayerNeeds) {
    const glm::ivec2 size = GetParam();
    kktest::GameHarness::Options options = kktest::GameHarness::afterTutorial();
    options.width = size.x;
    options.height = size.y;
    kktest::GameHarness game{options};
    const nlohmann::json start = game.game();
    const int newest = start["unlockedKeyNumber"].get<int>() - 1;
    std::vector<KeySlotData> board{kktest::completed(newest), kktest::completed(0)};
    while (board.size() < 4) board.push_back({true, {}});
    while (board.size() < 10) board.push_back(kktest::locked());
    kktest::writeBoard(board);
    writeBox(1, 12);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(2.0);
    ASSERT_TRUE(game.click("MergeButton"));
    const Area screen{{0.0f, 0.0f}, glm::vec2(size)};
    int shown = 0, together = 0;
    for (int f = 0; f < 480; ++f) {
        game.frames(1);
        const platform::Camera* camera = platform::Camera::main();
        ASSERT_NE(camera, nullptr);
        const SceneObject* banner = platform::scenes().findObject("NewKindBanner");
        if (!banner) continue;
        const auto area = bannerArea(*banner, *camera);
        if (!area) continue;
        ++shown;
        if (!platform::scenes().findObjectsOfType<ComboFeedback>().empty()) ++together;
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_TRUE(area->inside(screen)) << *area;
        const Area box = boxArea(*camera);
        EXPECT_FALSE(area->overlaps(box)) << "banner " << *area << ", box " << box;
        const auto slots = slotAreas(*camera);
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_FALSE(overlapsAny(*area, slots[i])) << "slot " << i << ", banner " << *area;
        for (const char* name :
             {"MoneyPanel", "SettingsButton", "GetKeyButton", "ShuffleButton", "MergeButton"})
            if (const auto widget = widgetArea(name)) {
                EXPECT_FALSE(area->overlaps(*widget))
                    << name << " " << *widget << ", banner " << *area;
            }
    }
    EXPECT_GT(shown, 60);
    EXPECT_EQ(together, 0) << "frames with the combo's banner in the same strip";
}

// A landscape screen puts the panels beside the board: the board fills most of the height, every
// slot, the box and each panel is on screen and apart from the others, and a finger on a slot or
// a button plays.
class LandscapeShape : public ::testing::TestWithParam<glm::ivec2> {};

const char* const kPanels[] = {"MoneyPanel", "SettingsButton", "LevelText", "GetKeyButton",
                               "MergeButton"};

void expectLaidOutBesideTheBoard(glm::ivec2 size) {
    const platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Area screen{{0.0f, 0.0f}, glm::vec2(size)};
    const auto slots = slotAreas(*camera);
    ASSERT_EQ(slots.size(), 10u);
    Area board;
    for (const auto& pieces : slots)
        for (const Area& p : pieces) {
            EXPECT_TRUE(p.inside(screen)) << "a slot at " << p;
            board.add(p.min);
            board.add(p.max);
        }
    EXPECT_GE(board.max.y - board.min.y, 0.6f * static_cast<float>(size.y))
        << "the board stands " << board << " on the screen";
    const Area box = boxArea(*camera);
    EXPECT_TRUE(box.inside(screen)) << "box " << box;
    std::vector<std::pair<std::string, Area>> panels;
    for (const char* name : kPanels) {
        const auto area = widgetArea(name);
        ASSERT_TRUE(area.has_value()) << name;
        EXPECT_TRUE(area->inside(screen)) << name << " " << *area;
        // Beside the board: nothing of it above or below the board.
        EXPECT_FALSE(area->max.x > board.min.x && area->min.x < board.max.x)
            << name << " " << *area << " is over or under the board " << board;
        EXPECT_FALSE(area->overlaps(box)) << name << " " << *area << ", box " << box;
        for (const auto& [other, otherArea] : panels)
            EXPECT_FALSE(area->overlaps(otherArea)) << name << " and " << other;
        panels.push_back({name, *area});
    }
}

TEST_P(LandscapeShape, ThePanelsAndTheBoxStandBesideALargeBoardAndEveryTapPlays) {
    const glm::ivec2 size = GetParam();
    kktest::GameHarness::Options options = kktest::GameHarness::afterTutorial();
    options.width = size.x;
    options.height = size.y;
    kktest::GameHarness game{options};
    writeBox(1, 12);
    kktest::writeDollars(500.0f);
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(2.0);
    expectLaidOutBesideTheBoard(size);
    // The shuffle button, hidden until a shuffle is offered, waits in GET KEYS's place.
    const SceneObject* shuffle = nullptr;
    for (const auto* rect : platform::scenes().findObjectsOfType<platform::RectTransform>(true))
        if (rect->object().name() == "ShuffleButton") shuffle = &rect->object();
    ASSERT_NE(shuffle, nullptr);
    const platform::Rect shuffleAt = shuffle->getComponent<platform::RectTransform>()->screenRect();
    const auto getKeysAt = widgetArea("GetKeyButton");
    ASSERT_TRUE(getKeysAt.has_value());
    EXPECT_EQ(glm::vec2(shuffleAt.xMin(), shuffleAt.yMin()), getKeysAt->min);
    EXPECT_EQ(glm::vec2(shuffleAt.xMax(), shuffleAt.yMax()), getKeysAt->max);

    // A finger on a slot lifts its run; one on GET KEYS deals keys.
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    game.seconds(0.5);
    EXPECT_GT(game.game()["slots"][0]["selected"].get<int>(), 0);
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();  // put back
    game.seconds(0.5);
    const int keys = kktest::totalKeys(game.game());
    const auto getKeys = widgetArea("GetKeyButton");
    ASSERT_TRUE(getKeys.has_value());
    game.tapAt((getKeys->min + getKeys->max) * 0.5f);
    game.seconds(1.5);
    EXPECT_GT(kktest::totalKeys(game.game()), keys);
}

// The layout follows the screen as the phone turns, while keys fly, and back again.
TEST(ScreenTurns, TheLayoutFollowsThePhoneTurningWhileKeysFlyAndComesBackTheSame) {
    kktest::GameHarness game{kktest::GameHarness::afterTutorial()};
    game.seconds(1.0);
    const auto portraitButton = widgetArea("GetKeyButton");
    const SceneObject* place = platform::scenes().findObject("BoxGamePlace");
    ASSERT_NE(place, nullptr);
    const glm::vec3 portraitBox = place->position();
    ASSERT_TRUE(game.click("GetKeyButton")) << game.why();
    game.frames(3);  // the keys are on their way
    game.engine().screen().resize(960, 540);
    game.seconds(2.0);
    expectLaidOutBesideTheBoard({960, 540});
    EXPECT_NE(place->position(), portraitBox);
    game.engine().screen().resize(540, 960);
    game.seconds(1.0);
    const auto button = widgetArea("GetKeyButton");
    ASSERT_TRUE(button && portraitButton);
    EXPECT_EQ(button->min, portraitButton->min);
    EXPECT_EQ(button->max, portraitButton->max);
    EXPECT_EQ(place->position(), portraitBox);
    // And the board plays on.
    ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
    game.seconds(0.5);
    EXPECT_GT(game.game()["slots"][0]["selected"].get<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Landscape, LandscapeShape, ::testing::ValuesIn(kLandscape),
                         [](const auto& shape) { return shapeName(shape.param); });

INSTANTIATE_TEST_SUITE_P(Portrait, EveryShape, ::testing::ValuesIn(kPortrait),
                         [](const auto& shape) { return shapeName(shape.param); });
INSTANTIATE_TEST_SUITE_P(Landscape, EveryShape, ::testing::ValuesIn(kLandscape),
                         [](const auto& shape) { return shapeName(shape.param); });

}  // namespace
