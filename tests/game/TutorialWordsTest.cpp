// The tutorial speaks: a caption at every step from the designer data, a closing line, pointers
// that stand beside what they point at, and an answer to a tap away from the pointer. Where
// things stand is read from the screen rectangles the game projects, at phone screen sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TutorialTestSupport.h"
#include "board/Grid.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/BoxLock.h"
#include "economy/BoxLook.h"
#include "onboarding/TutorialContent.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "support/GameHarness.h"

namespace {

using kktest::GameHarness;
using nlohmann::json;

// A screen rectangle in pixels from the bottom-left.
struct Box2 {
    glm::vec2 min{1e9f}, max{-1e9f};
    void add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool empty() const { return min.x > max.x; }
    bool overlaps(const Box2& o) const {
        return !empty() && !o.empty() && min.x < o.max.x && o.min.x < max.x && min.y < o.max.y &&
               o.min.y < max.y;
    }
};

std::ostream& operator<<(std::ostream& out, const Box2& b) {
    return out << "[" << b.min.x << ", " << b.min.y << " .. " << b.max.x << ", " << b.max.y << "]";
}

void addRect(Box2& box, const platform::SceneObject& o) {
    if (const auto* rect = o.getComponent<platform::RectTransform>()) {
        glm::vec3 c[4];
        rect->worldCorners(c);
        for (const glm::vec3& p : c) box.add(glm::vec2(p));
    }
}

// What a screen element covers: its own rectangle and every drawn piece under it.
Box2 drawnRect(const platform::SceneObject& o) {
    Box2 box;
    if (!o.activeInHierarchy()) return box;
    if (o.getComponent<platform::Image>() || o.getComponent<platform::Label>()) addRect(box, o);
    for (const auto& child : o.children()) {
        const Box2 b = drawnRect(*child);
        if (!b.empty()) {
            box.add(b.min);
            box.add(b.max);
        }
    }
    return box;
}

// The words of a screen label: its line of text in the middle of its rectangle (bold glyphs
// about 0.62 of the font size wide).
Box2 labelRect(const platform::SceneObject& o) {
    Box2 rect;
    addRect(rect, o);
    const auto* label = o.getComponent<platform::Label>();
    const auto* transform = o.getComponent<platform::RectTransform>();
    if (!label || !transform || transform->sizeDelta().y <= 0.0f) return rect;
    const float scale = (rect.max.y - rect.min.y) / transform->sizeDelta().y;
    const glm::vec2 half{0.31f * label->fontSize() * static_cast<float>(label->text().size()),
                         0.5f * label->fontSize()};
    const glm::vec2 middle = (rect.min + rect.max) * 0.5f;
    Box2 words;
    words.add(middle - half * scale);
    words.add(middle + half * scale);
    return words;
}

// A text in the world, as the camera shows it (its glyphs about 0.6 of its size wide).
Box2 worldTextRect(const platform::WorldText& text) {
    const platform::Camera& camera = *platform::Camera::main();
    const platform::SceneObject& o = text.object();
    const glm::vec3 right = o.rotation() * glm::vec3(1.0f, 0.0f, 0.0f) * o.lossyScale().x;
    const glm::vec3 up = o.rotation() * glm::vec3(0.0f, 1.0f, 0.0f) * o.lossyScale().y;
    const float halfW = 0.3f * text.size() * static_cast<float>(text.text().size());
    const float halfH = 0.5f * text.size();
    Box2 box;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            box.add(glm::vec2(
                camera.worldToScreenPoint(o.position() + right * sx * halfW + up * sy * halfH)));
    return box;
}

Box2 colliderRect(const platform::SceneObject& o) {
    Box2 box;
    const auto* collider = o.getComponent<platform::BoxCollider>();
    if (!collider) return box;
    glm::vec3 centre;
    glm::vec3 edges[3];
    collider->worldBox(centre, edges);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner = centre;
        for (int axis = 0; axis < 3; ++axis)
            corner += edges[axis] * (((i >> axis) & 1) ? 0.5f : -0.5f);
        box.add(glm::vec2(platform::Camera::main()->worldToScreenPoint(corner)));
    }
    return box;
}

// The labels, prices and payouts the shown pointer's target says.
std::vector<std::pair<std::string, Box2>> targetLabels(const json& o) {
    std::vector<std::pair<std::string, Box2>> out;
    const auto shown = [&](const char* p) { return o["pointers"][p].value("active", false); };
    const auto buttonLabels = [&](const char* button) {
        const platform::SceneObject* b = platform::scenes().findObject(button);
        if (!b) return;
        if (const platform::SceneObject* t = b->findChild("Text"))
            out.push_back({button, labelRect(*t)});
        if (const platform::SceneObject* price = b->findChild("GetKeyPrice"))
            out.push_back({"GetKeyPrice", drawnRect(*price)});
    };
    if (shown("merge")) buttonLabels("MergeButton");
    if (shown("getKey")) buttonLabels("GetKeyButton");
    if (shown("box"))
        if (const Box* box = BoxGenerator::I().spawnedBox.get()) {
            if (const auto* look = box->object().getComponent<BoxLook>(); look && look->moneyText)
                out.push_back({"box money", worldTextRect(*look->moneyText)});
            for (const auto& lock : box->boxLockList)
                if (lock && lock->GetBoxLockText())
                    out.push_back({"box lock", worldTextRect(*lock->GetBoxLockText())});
        }
    if (shown("slot") && o["slotPointerOver"].is_string()) {
        const platform::SceneObject* slotObject =
            platform::scenes().findObject(o["slotPointerOver"].get<std::string>());
        const KeySlot* slot = slotObject ? slotObject->getComponent<KeySlot>() : nullptr;
        if (slot && slot->lockObject && !slot->isUnlocked && slot->lockObject->priceText)
            out.push_back({"slot price", worldTextRect(*slot->lockObject->priceText)});
    }
    return out;
}

// The board's working area: every slot and the box, as the camera shows them.
std::vector<Box2> workingArea() {
    std::vector<Box2> out;
    for (const auto& slot : Grid::I().allKeySlotList)
        if (slot) out.push_back(colliderRect(slot->object()));
    if (const Box* box = BoxGenerator::I().spawnedBox.get())
        out.push_back(colliderRect(box->object()));
    return out;
}

// The least gap, in pixels, between the caption and the board or the box.
constexpr float kCaptionMargin = 14.0f;

class TutorialWords : public testing::TestWithParam<glm::ivec2> {};

// Every step says its line from the designer data, and neither the caption nor a pointer
// covers what the step's target says; the caption keeps off the board altogether.
TEST_P(TutorialWords, EveryStepHasACaptionAndNothingCoversTheTarget) {
    GameHarness::Options options;
    options.width = GetParam().x;
    options.height = GetParam().y;
    GameHarness game(options);
    ASSERT_TRUE(game.state().is_object()) << game.why();
    const TutorialContent words = TutorialContent::Load();
    std::vector<int> captioned;
    int checks = 0;
    EXPECT_LE(
        kktest::playByPointers(
            game, 40,
            [&] {
                const json o = kktest::onboardingSection();
                if (o.value("completed", false)) return true;
                const int step = o.value("step", 0);
                if (step < 1 || !kktest::boardAtRest(game.game())) return false;
                EXPECT_EQ(o["caption"], words.Caption(step)) << "step " << step;
                if (captioned.empty() || captioned.back() != step) captioned.push_back(step);
                const Box2 caption = drawnRect(*platform::scenes().findObject("TutorialCaption"));
                // Clear of the board and the box with a margin: the words must not
                // seem to sit on the lid.
                Box2 aroundCaption = caption;
                aroundCaption.add(caption.min - glm::vec2(kCaptionMargin));
                aroundCaption.add(caption.max + glm::vec2(kCaptionMargin));
                for (const Box2& area : workingArea())
                    EXPECT_FALSE(aroundCaption.overlaps(area))
                        << "step " << step << ": caption " << caption << " within "
                        << kCaptionMargin << " px of " << area;
                // The pointers to the box and the buttons stand off every slot: the
                // board stays in sight while they show.
                for (const char* p : {"BoxPointer", "MergePointer", "GetKeyPointer"})
                    if (const platform::SceneObject* pointer = platform::scenes().findObject(p))
                        for (const auto& slot : Grid::I().allKeySlotList)
                            if (slot) {
                                const Box2 drawn = drawnRect(*pointer);
                                const Box2 rect = colliderRect(slot->object());
                                EXPECT_FALSE(drawn.overlaps(rect))
                                    << "step " << step << ": " << p << " " << drawn << " over "
                                    << slot->object().name() << " " << rect;
                            }
                for (const char* p :
                     {"SlotPointer", "BoxPointer", "MergePointer", "GetKeyPointer"}) {
                    const platform::SceneObject* pointer = platform::scenes().findObject(p);
                    if (!pointer) continue;
                    const Box2 drawn = drawnRect(*pointer);
                    for (const auto& [what, rect] : targetLabels(o)) {
                        ++checks;
                        EXPECT_FALSE(drawn.overlaps(rect))
                            << "step " << step << ": " << p << " " << drawn << " covers " << what
                            << " " << rect;
                        EXPECT_FALSE(caption.overlaps(rect))
                            << "step " << step << ": the caption covers " << what;
                    }
                }
                return false;
            }),
        40);
    // Step 10 hands over in its first frame; every other step was seen with its words.
    EXPECT_EQ(captioned, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}));
    EXPECT_GT(checks, 0);
    // The closing line, then the caption goes.
    EXPECT_EQ(kktest::onboardingSection()["caption"], words.closing);
    game.seconds(words.closingSeconds + 0.5);
    EXPECT_TRUE(kktest::onboardingSection()["caption"].is_null());
    // The player is left with keys to play.
    int keys = 0;
    const json board = game.game();
    for (const json& slot : board["slots"]) keys += static_cast<int>(slot["keys"].size());
    EXPECT_GT(keys, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TutorialWords,
    // Portrait from 9:21 to 3:4, and landscape windows and phones.
    testing::Values(glm::ivec2(540, 960), glm::ivec2(360, 640), glm::ivec2(720, 1280),
                    glm::ivec2(540, 1260), glm::ivec2(600, 800), glm::ivec2(720, 960),
                    glm::ivec2(960, 540), glm::ivec2(1280, 720), glm::ivec2(844, 390)),
    [](const testing::TestParamInfo<glm::ivec2>& size) {
        return std::to_string(size.param.x) + "x" + std::to_string(size.param.y);
    });

// A tap away from the pointer gets an answer (the pointer pulses, the soft refuse sound plays);
// a tap on what it points at, or on a button that acts, gets none.
TEST(TutorialAnswers, ATapOffThePointerPulsesItAndSoundsARefusal) {
    struct Case {
        const char* name;
        int step;            // played up to this step first
        const char* tapped;  // a board object, or a button by name
        bool refused;
        const char* pulsed;  // the pointer that pulses
    };
    const Case cases[] = {
        {"another slot at step 1", 1, "KeySlot_3", true, "SlotPointer"},
        {"the pointed slot", 1, "KeySlot_0", false, ""},
        {"a slot while MERGE is pointed", 3, "KeySlot_0", true, "MergePointer"},
        {"GET KEYS while MERGE is pointed", 3, "GetKeyButton", true, "MergePointer"},
        {"SETTINGS opens its screen", 3, "SettingsButton", false, ""},
        {"the box before its step", 4, "Box", true, "SlotPointer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        ASSERT_LE(
            kktest::playByPointers(game, 20, [&] { return kktest::tutorialStep() >= c.step; }), 20);
        for (int i = 0; i < 300 && !kktest::boardAtRest(game.game()); ++i) game.frames(1);
        game.engine().local().audio().clear();
        const int before = kktest::onboardingSection()["refusedTaps"].get<int>();
        platform::SceneObject* target = platform::scenes().findObject(c.tapped);
        ASSERT_NE(target, nullptr);
        if (const auto* rect = target->getComponent<platform::RectTransform>()) {
            glm::vec3 corners[4];
            rect->worldCorners(corners);
            ASSERT_TRUE(game.tapAt(glm::vec2(corners[0] + corners[2]) * 0.5f));
        } else {
            ASSERT_TRUE(game.tap(c.tapped)) << game.why();
        }
        const int refused = kktest::onboardingSection()["refusedTaps"].get<int>() - before;
        EXPECT_EQ(refused, c.refused ? 1 : 0);
        const auto& played = game.engine().local().audio().requests();
        const bool refuseSound = std::any_of(played.begin(), played.end(),
                                             [](const auto& r) { return r.clipName == "fail"; });
        EXPECT_EQ(refuseSound, c.refused);
        if (c.refused) {
            const platform::SceneObject* pointer = platform::scenes().findObject(c.pulsed);
            ASSERT_NE(pointer, nullptr);
            EXPECT_NE(pointer->localScale(), glm::vec3(1.0f)) << "the pointer did not pulse";
            game.seconds(1.0);
            EXPECT_EQ(pointer->localScale(), glm::vec3(1.0f)) << "the pulse did not settle";
        }
    }
}

}  // namespace
