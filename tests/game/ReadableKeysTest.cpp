// A late board can be read: every key's number is tall enough and nothing is drawn over it, at
// rest and while a run is lifted, measured from the rectangles the camera projects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "board/Key.h"
#include "game/GameHarnessSupport.h"
#include "platform/Camera.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "support/GameHarness.h"

namespace {

// The bold face the window draws numbers with (DejaVu Sans Bold): a digit is 0.729 em tall and
// 0.696 em wide, and a text's size is its line, 1.164 em.
constexpr float kDigitHeight = 0.729f / 1.164f;
constexpr float kDigitWidth = 0.696f / 1.164f;
// The renderer draws a world text this share of its size nearer the camera than its place.
constexpr float kPullTowardsCamera = 0.45f;

struct Rect {
    glm::vec2 min{1e9f}, max{-1e9f};
    void add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool contains(glm::vec2 p) const {
        return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y;
    }
    bool overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

struct Number {
    const Key* key = nullptr;
    std::string text;
    Rect rect;           // the digits on screen, pixels
    float digitsPx = 0;  // their height on screen
    float depth = 0;     // along the camera's view, as drawn
};

float depthOf(const platform::Camera& camera, glm::vec3 world) {
    return glm::dot(world - camera.object().position(), camera.object().forward());
}

glm::vec2 screenOf(const platform::Camera& camera, glm::vec3 world) {
    return glm::vec2(camera.worldToScreenPoint(world));
}

std::vector<Number> numbersOnScreen(const platform::Camera& camera) {
    std::vector<Number> out;
    for (const Key* key : platform::scenes().findObjectsOfType<Key>()) {
        const platform::WorldText* t = key->frontFaceText.get();
        if (!t || t->text().empty() || t->alpha() < 0.5f) continue;
        const platform::SceneObject& o = t->object();
        const float scale = o.lossyScale().x;
        float height = t->size() * kDigitHeight * scale;
        float width = t->size() * kDigitWidth * static_cast<float>(t->text().size()) * scale;
        if (t->maxWidth() > 0.0f && width > t->maxWidth() * scale) {
            height *= t->maxWidth() * scale / width;
            width = t->maxWidth() * scale;
        }
        const glm::vec3 c = o.position(), x = o.right() * (width * 0.5f),
                        y = o.up() * (height * 0.5f);
        Number n;
        n.key = key;
        n.text = t->text();
        for (glm::vec3 corner : {c - x - y, c - x + y, c + x + y, c + x - y})
            n.rect.add(screenOf(camera, corner));
        n.digitsPx = glm::length(screenOf(camera, c + y) - screenOf(camera, c - y));
        n.depth = depthOf(camera, c) - t->size() * kPullTowardsCamera * scale;
        out.push_back(std::move(n));
    }
    return out;
}

// Points over the faces of a key's body (its box), to find what of it lies over a number.
std::vector<glm::vec3> bodySurface(const Key& key) {
    std::vector<glm::vec3> out;
    const platform::SceneObject* body = key.object().findChild("Body");
    if (!body) return out;
    constexpr int kSteps = 6;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f})
            for (int i = 0; i <= kSteps; ++i)
                for (int j = 0; j <= kSteps; ++j) {
                    glm::vec3 p;
                    p[axis] = side;
                    p[(axis + 1) % 3] = static_cast<float>(i) / kSteps - 0.5f;
                    p[(axis + 2) % 3] = static_cast<float>(j) / kSteps - 0.5f;
                    out.push_back(body->transformPoint(p));
                }
    return out;
}

// Every number is tall enough, no two overlap, and no key's body lies nearer the camera over it.
void expectReadable(int minDigitsPx, const char* moment) {
    SCOPED_TRACE(moment);
    const platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    const std::vector<Number> numbers = numbersOnScreen(*camera);
    ASSERT_GE(numbers.size(), 80u) << "a late board holds many keys";
    float smallest = 1e9f;
    for (const Number& n : numbers) smallest = std::min(smallest, n.digitsPx);
    EXPECT_GE(smallest, static_cast<float>(minDigitsPx)) << "the smallest digits on the board";
    int covered = 0, crossed = 0;
    for (const Number& n : numbers) {
        for (const Number& m : numbers)
            if (&m != &n && m.rect.overlaps(n.rect) && ++crossed <= 3)
                ADD_FAILURE() << n.text << " and " << m.text << " overlap at " << n.rect.min.x
                              << "," << n.rect.min.y;
        for (const Key* other : platform::scenes().findObjectsOfType<Key>()) {
            if (other == n.key) continue;
            for (glm::vec3 p : bodySurface(*other))
                if (n.rect.contains(screenOf(*camera, p)) && depthOf(*camera, p) < n.depth) {
                    if (++covered <= 3)
                        ADD_FAILURE() << "a key lies over the number " << n.text << " at "
                                      << n.rect.min.x << "," << n.rect.min.y;
                    break;
                }
        }
    }
    EXPECT_EQ(covered, 0) << "numbers with a key over them";
    EXPECT_EQ(crossed, 0) << "numbers over each other";
}

struct Screen {
    int width, height, minDigitsPx;
};

// Late boards of every slot bought, with runs of two-digit kinds side by side (the widest
// numbers), in `slots` of `keys` keys each; `runStart` shifts where the runs of three begin, so
// the top run is one key or three.
struct LateBoard {
    const char* name;
    int keys(int slot) const { return fullSlots ? 10 : 9 + slot % 2; }
    bool fullSlots;
    int runStart;
};

class ReadableKeys : public ::testing::TestWithParam<Screen> {};

TEST_P(ReadableKeys, EveryNumberOfALateBoardIsWholeAndLargeEnoughAtRestAndWhileARunIsLifted) {
    const Screen screen = GetParam();
    kktest::GameHarness::Options options = kktest::GameHarness::afterTutorial();
    options.width = screen.width;
    options.height = screen.height;
    kktest::GameHarness game{options};
    const LateBoard boards[] = {
        // Slots of nine and ten: a run of three under a free place, or one key at the far end.
        {"nine and ten keys", false, 0},
        // Every slot full, with a run of three at its far end (under the back row when it is a
        // front-row slot) and keys beneath it.
        {"full slots", true, 2},
    };
    for (const LateBoard& late : boards) {
        SCOPED_TRACE(late.name);
        std::vector<KeySlotData> board;
        for (int s = 0; s < 10; ++s) {
            KeySlotData d{true, {}};
            for (int k = 0; k < late.keys(s); ++k)
                d.keySlotKeyDataIndexList.push_back(9 + (s + (k + late.runStart) / 3) % 10);
            board.push_back(d);
        }
        kktest::writeBoard(board);
        ASSERT_TRUE(game.relaunch()) << game.why();
        game.seconds(1.0);
        expectReadable(screen.minDigitsPx, "at rest");

        // Each slot's top run lifted in turn, then put back.
        for (int s = 0; s < 10; ++s) {
            const std::string slot = "KeySlot_" + std::to_string(s);
            ASSERT_TRUE(game.tap(slot)) << game.why();
            game.seconds(0.5);
            ASSERT_GT(game.game()["slots"][s]["selected"].get<int>(), 0) << slot;
            expectReadable(screen.minDigitsPx, (slot + " lifted").c_str());
            ASSERT_TRUE(game.tap(slot)) << game.why();
            game.seconds(0.5);
            ASSERT_EQ(game.game()["slots"][s]["selected"].get<int>(), 0) << slot;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ReadableKeys,
                         // Landscape screens: keys at least as large as portrait's smallest.
                         ::testing::Values(Screen{540, 960, 12}, Screen{360, 640, 10},
                                           Screen{960, 540, 10}, Screen{1280, 720, 10},
                                           Screen{844, 390, 10}),
                         [](const ::testing::TestParamInfo<Screen>& s) {
                             return std::to_string(s.param.width) + "x" +
                                    std::to_string(s.param.height);
                         });

}  // namespace
