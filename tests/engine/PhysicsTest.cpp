/*
 * Checks ray casts against box colliders, the layer table, and the notifications sent when boxes
 * start and stop overlapping. The cast tests place boxes, aim a ray, either fixed or through a
 * projected screen point, and compare collider, distance and normal with values worked out from
 * the box's faces. Casts must see a moved, resized or disabled collider at once, while destruction
 * and contacts take effect as frames run. The contact tests therefore move a box, run frames, and
 * then read what recorder components on both objects have heard.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneKindsTest.h"
#include "engine/PhysicsWorld.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace {

using platform::BoxCollider;
using platform::Layers;
using platform::SceneObject;

class PhysicsTest : public kktest::SceneKindsTest {
  protected:
    // Imitates a tap: projects the world point to the screen, then casts back through that spot.
    // The depth from the projection is dropped, so the nearest collider on the whole line answers,
    // even if it is not the one at the given point.
    std::optional<platform::RaycastHit> tapAt(glm::vec3 world, float maxDistance = 400.0f,
                                              int mask = platform::kAllLayers) {
        const glm::vec3 screen = camera->worldToScreenPoint(world);
        return platform::physics().raycast(camera->screenPointToRay(glm::vec2(screen)), maxDistance,
                                           mask);
    }
};

// ---- oriented boxes: a tap through a projected point hits exactly what the box covers ----

struct BoxCase {
    // Also becomes the test's name, so it must stay unique after its punctuation is replaced.
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
    glm::vec3 parentEuler;  // the box sits under a parent at the origin with this rotation...
    glm::vec3 parentScale;  // ...and this scale
    // Full extents before scaling: the box covers center plus and minus half of this. With size 1,
    // a probe at 0.45 lies inside and one at 0.55 outside.
    glm::vec3 size;
    glm::vec3 center;
    glm::vec3 localProbe;  // a point in the collider's local space (relative to its center)
    bool hits;
};

class OrientedBoxTest : public PhysicsTest, public ::testing::WithParamInterface<BoxCase> {
  protected:
    // Places the box by local values under a turned and scaled parent, so its place in the world
    // comes from both transforms together. The scene owns what is built; the returned reference
    // serves to compare with hits.
    BoxCollider& build(const BoxCase& c) {
        SceneObject& parent = makeObject("parent", glm::vec3(0.0f), c.parentEuler, c.parentScale);
        SceneObject& obj = makeObject("box");
        obj.setParent(&parent, false);
        obj.setLocalPosition(c.position);
        obj.setLocalEulerAngles(c.euler);
        obj.setLocalScale(c.scale);
        auto& box = obj.addComponent<BoxCollider>();
        box.setSize(c.size);
        box.setCenter(c.center);
        return box;
    }
};

TEST_P(OrientedBoxTest, RayThroughProjectedPointHitsOnlyWhatTheBoxCovers) {
    const BoxCase& c = GetParam();
    // Parallel rays: "covers" is then exactly "the probe's line of sight passes through the box".
    camera->setOrthographic(true);
    BoxCollider& box = build(c);
    SceneObject& obj = box.object();

    // The probe is measured from the collider's center, so the center is added before the object's
    // whole transform is applied. For "offset center, old place" this gives 1.5 - 1.5 = 0, the
    // object's own origin, while the box spans 1.25 to 1.75 in x.
    const glm::vec3 probe = obj.transformPoint(c.center + c.localProbe);
    const auto hit = tapAt(probe);
    ASSERT_EQ(hit.has_value(), c.hits) << c.name;
    // A miss carries no hit to examine, so the checks below apply to the covered probes.
    if (!c.hits) return;
    EXPECT_EQ(hit->collider.get(), &box);
    EXPECT_EQ(hit->object(), &obj);
    // The hit point lies on the ray towards the probe, in front of it (the near face).
    EXPECT_GT(hit->distance, 0.0f);
    // Parallel rays need not start at the camera's position, but both points lie on the same ray
    // and so share the same sideways offset; the one nearer along the ray is also nearer to the
    // camera. The small slack absorbs rounding.
    EXPECT_LE(glm::distance(camera->object().position(), hit->point),
              glm::distance(camera->object().position(), probe) + 1e-3f);
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
    // A negative product means that the normal points back towards the viewer, as it must on the
    // face the ray enters.
    EXPECT_LT(
        glm::dot(hit->normal,
                 camera->screenPointToRay(glm::vec2(camera->worldToScreenPoint(probe))).direction),
        0.0f);
}

// Ignores the row's probe and its hits flag: rows that expect a miss above must hit here too,
// because the centre is inside any box. The probes would not suit this view, as its rays spread
// out and their lines of sight differ.
TEST_P(OrientedBoxTest, PerspectiveTapOnTheCentreHitsTheBox) {
    BoxCollider& box = build(GetParam());
    const auto hit = tapAt(box.worldCenter());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &box);
}

const glm::vec3 kNoTurn{0.0f};
const glm::vec3 kOne{1.0f};

// The rows come largely in pairs, one probe inside and one outside. The turned bar reaches 2 along
// its length and 0.1 to each side, so (1.8, 0) is on it and (1, 0.5) is not, although the latter
// lands near (0.35, 1.06), within the bar's upright bounding square of half width 1.48. Scaling by
// 0.5 in y puts the edge at 0.25 and the probe 0.6 at 0.3: a miss, as it must be. Under the scaled
// parent, the half height is 0.15, so 0.1 is inside and 0.3 outside.
INSTANTIATE_TEST_SUITE_P(Boxes, OrientedBoxTest,
                         ::testing::Values(BoxCase{"plain centre",
                                                   {0, 0, 0},
                                                   kNoTurn,
                                                   kOne,
                                                   kNoTurn,
                                                   kOne,
                                                   kOne,
                                                   {0, 0, 0},
                                                   {0, 0, 0},
                                                   true},
                                           BoxCase{"plain off to the side",
                                                   {2, 1, 0},
                                                   kNoTurn,
                                                   kOne,
                                                   kNoTurn,
                                                   kOne,
                                                   kOne,
                                                   {0, 0, 0},
                                                   {0.45f, 0.45f, 0},
                                                   true},
                                           BoxCase{"just beyond the edge",
                                                   {2, 1, 0},
                                                   kNoTurn,
                                                   kOne,
                                                   kNoTurn,
                                                   kOne,
                                                   kOne,
                                                   {0, 0, 0},
                                                   {0.55f, 0, 0},
                                                   false},
                                           // A long thin bar turned 45 degrees: the probe lies
                                           // inside its bounding square but off the bar.
                                           BoxCase{"turned bar, along it",
                                                   {0, 0, 0},
                                                   {0, 0, 45},
                                                   kOne,
                                                   kNoTurn,
                                                   kOne,
                                                   {4, 0.2f, 1},
                                                   {0, 0, 0},
                                                   {1.8f, 0, 0},
                                                   true},
                                           BoxCase{"turned bar, beside it",
                                                   {0, 0, 0},
                                                   {0, 0, 45},
                                                   kOne,
                                                   kNoTurn,
                                                   kOne,
                                                   {4, 0.2f, 1},
                                                   {0, 0, 0},
                                                   {1.0f, 0.5f, 0},
                                                   false},
                                           BoxCase{"turned towards the camera",
                                                   {1, 0, 0},
                                                   {0, 60, 0},
                                                   kOne,
                                                   kNoTurn,
                                                   kOne,
                                                   {2, 1, 0.2f},
                                                   {0, 0, 0},
                                                   {0.9f, 0, 0},
                                                   true},
                                           BoxCase{"stretched by its scale",
                                                   {0, 0, 0},
                                                   kNoTurn,
                                                   {3, 0.5f, 1},
                                                   kNoTurn,
                                                   kOne,
                                                   kOne,
                                                   {0, 0, 0},
                                                   {0.45f, 0, 0},
                                                   true},
                                           BoxCase{"squashed by its scale",
                                                   {0, 0, 0},
                                                   kNoTurn,
                                                   {3, 0.5f, 1},
                                                   kNoTurn,
                                                   kOne,
                                                   kOne,
                                                   {0, 0, 0},
                                                   {0, 0.6f, 0},
                                                   false},
                                           BoxCase{"offset center",
                                                   {0, 0, 0},
                                                   kNoTurn,
                                                   kOne,
                                                   kNoTurn,
                                                   kOne,
                                                   kOne,
                                                   {1.5f, 0, 0},
                                                   {0.4f, 0, 0},
                                                   true},
                                           BoxCase{"offset center, old place",
                                                   {0, 0, 0},
                                                   kNoTurn,
                                                   kOne,
                                                   kNoTurn,
                                                   kOne,
                                                   {0.5f, 0.5f, 0.5f},
                                                   {1.5f, 0, 0},
                                                   {-1.5f, 0, 0},
                                                   false},
                                           BoxCase{"under a turned, scaled parent",
                                                   {1, 1, 0},
                                                   {0, 0, 20},
                                                   kOne,
                                                   {0, 0, 30},
                                                   {2, 1, 1},
                                                   {1, 0.3f, 1},
                                                   {0, 0, 0},
                                                   {0.45f, 0.1f, 0},
                                                   true},
                                           BoxCase{"under a turned, scaled parent, off",
                                                   {1, 1, 0},
                                                   {0, 0, 20},
                                                   kOne,
                                                   {0, 0, 30},
                                                   {2, 1, 1},
                                                   {1, 0.3f, 1},
                                                   {0, 0, 0},
                                                   {0.2f, 0.3f, 0},
                                                   false}),
                         [](const auto& testCase) {
                             // GoogleTest accepts letters, digits and underscores in a parameter
                             // name, so "turned bar, along it" becomes "turned_bar__along_it". The
                             // cast to unsigned char is needed because isalnum is undefined for
                             // negative values.
                             std::string n = testCase.param.name;
                             for (auto& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// ---- which colliders a cast may hit ----

TEST_F(PhysicsTest, NearestHitWinsAndMaxDistanceCutsOff) {
    auto& nearBox = makeBox("near", {0, 0, 0});
    auto& farBox = makeBox("far", {0, 0, 5});
    const platform::Ray ray{{0, 0, -10}, {0, 0, 1}};

    auto hit = platform::physics().raycast(ray, 400.0f, platform::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &nearBox);
    // The ray starts at z = -10 and the unit box's near face is at -0.5, hence 9.5. Limits of 9.4
    // and 9.6 below fall on either side of that.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, -0.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

    EXPECT_FALSE(platform::physics().raycast(ray, 9.4f, platform::kAllLayers));
    EXPECT_TRUE(platform::physics().raycast(ray, 9.6f, platform::kAllLayers));

    const auto all = platform::physics().raycastAll(ray, 400.0f, platform::kAllLayers);
    ASSERT_EQ(all.size(), 2u);
    // Results are expected nearest first: the far box's face is at z = 4.5, a distance of 14.5.
    EXPECT_EQ(all[0].collider.get(), &nearBox);
    EXPECT_EQ(all[1].collider.get(), &farBox);
}

TEST_F(PhysicsTest, LayerMaskDecidesWhatIsHit) {
    auto& front = makeBox("ui box", {0, 0, 0});
    front.object().setLayer(Layers::nameToLayer("UI"));
    auto& back = makeBox("default box", {0, 0, 5});
    const platform::Ray ray{{0, 0, -10}, {0, 0, 1}};

    EXPECT_EQ(platform::physics().raycast(ray, 400.0f, Layers::mask({"UI"}))->collider.get(),
              &front);
    // The front box still stands in the way, but being outside the mask it must not block the ray.
    EXPECT_EQ(platform::physics().raycast(ray, 400.0f, Layers::mask({"Default"}))->collider.get(),
              &back);
    EXPECT_FALSE(platform::physics().raycast(ray, 400.0f, Layers::mask({"Water"})));
    // A mask of 0 selects no layer at all.
    EXPECT_FALSE(platform::physics().raycast(ray, 400.0f, 0));

    // Without a mask, "Ignore Raycast" is left out.
    front.object().setLayer(Layers::kIgnoreRaycast);
    EXPECT_EQ(platform::physics().raycast(ray)->collider.get(), &back);
}

// One way to take a collider out of play and its exact reverse. The second function must undo the
// first, because the test ends by expecting a hit again.
struct OffCase {
    const char* name;
    std::function<void(BoxCollider&)> switchOff;
    std::function<void(BoxCollider&)> switchOn;
};

class SwitchedOffColliderTest : public PhysicsTest,
                                public ::testing::WithParamInterface<OffCase> {};

TEST_P(SwitchedOffColliderTest, IsNeverHitUntilSwitchedBackOn) {
    // The parent is there for the case that deactivates it and leaves the box's own flags
    // untouched.
    SceneObject& parent = makeObject("parent");
    auto& box = makeBox("box", {0, 0, 0});
    box.object().setParent(&parent);
    const platform::Ray ray{{0, 0, -10}, {0, 0, 1}};
    ASSERT_TRUE(platform::physics().raycast(ray, 400.0f, platform::kAllLayers));

    GetParam().switchOff(box);
    // No frame has run since the switch, so it must work at once; the two frames afterwards check
    // that updating does not bring the collider back.
    EXPECT_FALSE(platform::physics().raycast(ray, 400.0f, platform::kAllLayers));
    EXPECT_TRUE(platform::physics().raycastAll(ray, 400.0f, platform::kAllLayers).empty());
    app->runFrames(2);
    EXPECT_FALSE(platform::physics().raycast(ray, 400.0f, platform::kAllLayers));

    GetParam().switchOn(box);
    EXPECT_TRUE(platform::physics().raycast(ray, 400.0f, platform::kAllLayers));
}

// These names go to GoogleTest as they stand, without the replacement used for the boxes, so they
// are written with underscores.
INSTANTIATE_TEST_SUITE_P(
    Off, SwitchedOffColliderTest,
    ::testing::Values(OffCase{"disabled", [](BoxCollider& b) { b.setEnabled(false); },
                              [](BoxCollider& b) { b.setEnabled(true); }},
                      OffCase{"object_inactive",
                              [](BoxCollider& b) { b.object().setActive(false); },
                              [](BoxCollider& b) { b.object().setActive(true); }},
                      OffCase{"parent_inactive",
                              [](BoxCollider& b) { b.object().parent()->setActive(false); },
                              [](BoxCollider& b) { b.object().parent()->setActive(true); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PhysicsTest, DestroyedColliderIsGoneAfterTheFrame) {
    auto& box = makeBox("box", {0, 0, 0});
    const platform::Ray ray{{0, 0, -10}, {0, 0, 1}};
    auto hit = platform::physics().raycast(ray, 400.0f, platform::kAllLayers);
    ASSERT_TRUE(hit);
    platform::scenes().destroy(box.object());
    EXPECT_TRUE(
        platform::physics().raycast(ray, 400.0f, platform::kAllLayers));  // still there this frame
    // Destruction asked for during a frame is carried out when the frame is stepped. The hit taken
    // earlier then reports an empty collider and a null object instead of a dangling pointer.
    app->step();
    EXPECT_FALSE(platform::physics().raycast(ray, 400.0f, platform::kAllLayers));
    EXPECT_FALSE(hit->collider);
    EXPECT_EQ(hit->object(), nullptr);
}

TEST_F(PhysicsTest, EveryChangeOfPlaceIsSeenByTheNextCast) {
    // The box hangs two levels below grid, and no frame is run in this test: each cast must work
    // from the current transforms, including changes made to an ancestor.
    SceneObject& grid = makeObject("grid");
    SceneObject& slot = makeObject("slot");
    slot.setParent(&grid, false);
    auto& box = makeBox("tap", {0, 0, 0});
    box.object().setParent(&slot, false);
    const platform::Ray ray{{0, 0, -10}, {0, 0, 1}};
    // A miss is given as -1, which cannot be confused with a real distance.
    auto distance = [&] {
        auto hit = platform::physics().raycast(ray, 400.0f, platform::kAllLayers);
        return hit ? hit->distance : -1.0f;
    };
    ASSERT_NEAR(distance(), 9.5f, 1e-4f);
    grid.setPosition({0, 0, 2});
    EXPECT_NEAR(distance(), 11.5f, 1e-4f) << "grandparent moved";
    slot.setLocalScale({1, 1, 3});
    // Half the depth is now 0.5 * 3 = 1.5, so the near face is at 2 - 1.5 = 0.5 and the distance
    // 10.5.
    EXPECT_NEAR(distance(), 10.5f, 1e-4f) << "parent scaled";
    box.setSize({1, 1, 2});
    // With size 2 the half depth is 1 * 3 = 3: the face is at 2 - 3 = -1.
    EXPECT_NEAR(distance(), 9.0f, 1e-4f) << "collider resized";
    box.setCenter({0, 0, -1});
    // The centre offset is scaled too: -1 * 3 moves the face from -1 to -4, so the distance is 6.
    EXPECT_NEAR(distance(), 6.0f, 1e-4f) << "collider centre moved";
    slot.setLocalEulerAngles({0, 0, 90});
    box.setCenter({2, 0, 0});  // now along the slot's turned x axis: world +y
    EXPECT_FLOAT_EQ(distance(), -1.0f) << "parent turned";
    // Passing false keeps the local values and drops what the parents added. The centre now sits
    // at x = 2, so the ray along the z axis still misses.
    box.object().setParent(nullptr, false);
    EXPECT_FLOAT_EQ(distance(), -1.0f);
    box.setCenter({0, 0, 0});
    // Without the slot's scale the half depth is 1, so the face is at z = -1 and the distance 9.
    EXPECT_NEAR(distance(), 9.0f, 1e-4f) << "moved to the root";
}

TEST_F(PhysicsTest, RayStartingInsideHitsAtZeroAndTemplatesAreNeverHit) {
    auto tmpl = platform::scenes().createTemplate("template box");
    // Large enough to enclose the ray's start, so it would show up in the cast if templates took
    // part.
    tmpl->addComponent<BoxCollider>().setSize(glm::vec3(100.0f));
    auto& box = makeBox("box", {0, 0, 0}, glm::vec3(2.0f));
    auto hit = platform::physics().raycast({{0.2f, 0, 0}, {0, 0, 1}}, 400.0f, platform::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &box);
    EXPECT_FLOAT_EQ(hit->distance, 0.0f);
    EXPECT_FALSE(
        platform::physics().raycast({{0, 0, -10}, {0, 0, 0}}, 400.0f, platform::kAllLayers))
        << "a ray without a direction hits nothing";
}

TEST(LayersTest, NamesAndMasks) {
    EXPECT_EQ(Layers::nameToLayer("Default"), 0);
    EXPECT_EQ(Layers::nameToLayer("TransparentFX"), 1);
    EXPECT_EQ(Layers::nameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::nameToLayer("Water"), 4);
    EXPECT_EQ(Layers::nameToLayer("UI"), 5);
    EXPECT_EQ(Layers::nameToLayer("NoSuchLayer"), -1);
    // The unknown name adds no bit: the result is 1 + 32 = 33, not a shift by -1.
    EXPECT_EQ(Layers::mask({"Default", "UI", "NoSuchLayer"}), (1 << 0) | (1 << 5));
    EXPECT_FALSE(Layers::registerLayer(5, "Board")) << "built-in layers keep their names";
    // Layers are bits of an int mask, so 31 is the highest index that could have one.
    EXPECT_FALSE(Layers::registerLayer(32, "Board"));
    EXPECT_TRUE(Layers::registerLayer(8, "Board"));
    EXPECT_EQ(Layers::nameToLayer("Board"), 8);
    EXPECT_EQ(Layers::layerToName(8), "Board");
    EXPECT_FALSE(Layers::registerLayer(9, "Board")) << "one name names one layer";
}

// ---- trigger and collision notifications ----

class ContactRecorder : public platform::Cloneable<ContactRecorder> {
  public:
    // Strings in order of arrival, so one comparison covers the kind, the partner, the number and
    // the order of notifications.
    std::vector<std::string> events;
    void onTriggerEnter(BoxCollider& other) override {
        events.push_back("trigger enter " + other.object().name());
    }
    void onTriggerExit(BoxCollider& other) override {
        // Reads the partner's name during an exit, so the partner must still exist when the
        // notification is sent.
        events.push_back("trigger exit " + other.object().name());
    }
    void onCollisionEnter(BoxCollider& other) override {
        events.push_back("collision enter " + other.object().name());
    }
    void onCollisionExit(BoxCollider& other) override {
        events.push_back("collision exit " + other.object().name());
    }
};

class ContactTest : public PhysicsTest {
  protected:
    void SetUp() override {
        // Must come first, because the boxes below need the scene that the base class prepares.
        PhysicsTest::SetUp();
        a = &makeBox("a", {-5, 0, 0});
        b = &makeBox("b", {5, 0, 0});
        ra = &a->object().addComponent<ContactRecorder>();
        rb = &b->object().addComponent<ContactRecorder>();
        // Runs one frame with the boxes 10 apart, so the tests begin with no contact.
        app->step();
    }
    // Box a then covers x from 4 to 5 and box b from 4.5 to 5.5, an overlap of 0.5.
    void moveTogether() { a->object().setPosition({4.5f, 0, 0}); }
    void moveApart() { a->object().setPosition({-5, 0, 0}); }

    // Not owned: the scene holds these objects, so a pointer is dead once a test has destroyed its
    // object and run a frame.
    BoxCollider* a = nullptr;
    BoxCollider* b = nullptr;
    ContactRecorder* ra = nullptr;
    ContactRecorder* rb = nullptr;
};

TEST_F(ContactTest, TriggerEntersOnceAndExitsOnce) {
    // One trigger is enough to make the pair a trigger contact for both sides. The five frames
    // after it check that a lasting overlap is announced once.
    b->setTrigger(true);
    moveTogether();
    app->runFrames(5);
    EXPECT_EQ(ra->events, (std::vector<std::string>{"trigger enter b"}));
    EXPECT_EQ(rb->events, (std::vector<std::string>{"trigger enter a"}));
    moveApart();
    app->runFrames(5);
    EXPECT_EQ(ra->events, (std::vector<std::string>{"trigger enter b", "trigger exit b"}));
    EXPECT_EQ(rb->events, (std::vector<std::string>{"trigger enter a", "trigger exit a"}));
}

TEST_F(ContactTest, SolidBoxesCollideInsteadOfTriggering) {
    moveTogether();
    app->runFrames(3);
    moveApart();
    app->runFrames(3);
    EXPECT_EQ(ra->events, (std::vector<std::string>{"collision enter b", "collision exit b"}));
    EXPECT_EQ(rb->events, (std::vector<std::string>{"collision enter a", "collision exit a"}));
}

TEST_F(ContactTest, TouchingFacesDoNotCount) {
    a->object().setPosition({4.0f, 0, 0});  // faces meet at x = 4.5
    app->runFrames(2);
    // An overlap of zero depth is no contact, so boxes placed side by side stay silent.
    EXPECT_TRUE(ra->events.empty());
}

TEST_F(ContactTest, DisablingOneSideEndsTheContactOnce) {
    b->setTrigger(true);
    moveTogether();
    app->step();
    // Nothing moves here; losing the collider must by itself end the contact, with one exit over
    // three frames.
    b->setEnabled(false);
    app->runFrames(3);
    EXPECT_EQ(ra->events, (std::vector<std::string>{"trigger enter b", "trigger exit b"}));
    b->setEnabled(true);
    app->step();
    EXPECT_EQ(ra->events.back(), "trigger enter b")
        << "a contact starts again when the collider returns";
}

TEST_F(ContactTest, DestroyingOneSideEndsTheContactWhileItIsStillReadable) {
    b->setTrigger(true);
    moveTogether();
    app->step();
    platform::scenes().destroy(b->object());
    app->runFrames(3);
    // Only a's recorder is read, since b's was destroyed with its object. The exit names b, so it
    // must have been sent before b was freed.
    EXPECT_EQ(ra->events, (std::vector<std::string>{"trigger enter b", "trigger exit b"}));
    EXPECT_EQ(platform::physics()
                  .raycast({{4.5f, 0, -10}, {0, 0, 1}}, 400.0f, platform::kAllLayers)
                  ->object(),
              &a->object());
}

// Asks for its own object's destruction from within a notification, while contacts are still being
// handed out.
class SelfDestroyingOnEnter : public platform::Cloneable<SelfDestroyingOnEnter> {
  public:
    void onTriggerEnter(BoxCollider&) override { platform::scenes().destroy(object()); }
};

TEST_F(ContactTest, ObjectDestroyedInsideItsEnterIsNeverTouchedAgain) {
    b->setTrigger(true);
    b->object().addComponent<SelfDestroyingOnEnter>();
    moveTogether();
    app->runFrames(4);  // under AddressSanitizer this also proves nothing reads the freed collider
    // Just the first event is fixed here; what follows it is left open.
    EXPECT_EQ(ra->events.front(), "trigger enter b");
    EXPECT_EQ(platform::physics()
                  .raycast({{5.0f, 0, -10}, {0, 0, 1}}, 400.0f, platform::kAllLayers)
                  ->object(),
              &a->object());
}

// Boxes that touch count only while one of their objects has something that hears contacts: one
// added to a touching box starts the contact, and once it is destroyed (alone, or with its
// object) nothing hears the pair any more.
TEST_F(ContactTest, ContactsFollowTheListenersThatComeAndGo) {
    // The contact count is read from the engine's own class, not through the platform interface.
    // The cast throws if another implementation is installed.
    auto& world = dynamic_cast<engine::PhysicsWorld&>(platform::physics());
    // At y = 20 the pair is well clear of a and b. The two overlap by 0.5 in x from the start.
    BoxCollider& p = makeBox("p", {0, 20, 0});
    BoxCollider& q = makeBox("q", {0.5f, 20, 0});
    app->runFrames(2);
    EXPECT_EQ(world.contactCount(), 0u) << "nobody hears p and q";
    // Added while the boxes already overlap, so the enter comes without any movement.
    auto& hears = p.object().addComponent<ContactRecorder>();
    app->step();
    EXPECT_EQ(hears.events, (std::vector<std::string>{"collision enter q"}));
    EXPECT_EQ(world.contactCount(), 1u);
    // The boxes stay in place and still overlap, yet the contact must go. After the next frames
    // the reference hears must not be used.
    hears.destroy();
    app->runFrames(2);
    EXPECT_EQ(world.contactCount(), 0u) << "its listener went";
    q.object().addComponent<ContactRecorder>();
    app->step();
    EXPECT_EQ(world.contactCount(), 1u);
    platform::scenes().destroy(q.object());
    app->runFrames(2);
    EXPECT_EQ(world.contactCount(), 0u) << "its listener went with its object";
    // The recorder on a stayed silent throughout, so the events of p and q did not reach a
    // bystander.
    EXPECT_TRUE(ra->events.empty());
}

}  // namespace
