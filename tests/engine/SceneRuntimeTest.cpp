/*
 * Checks the scene runtime's rules for object lifetime, component callbacks, lookups, scene
 * switches and values kept along the parent chain. Many tests attach a Probe, which writes its
 * callbacks to one shared journal, then step the engine and compare the journal with the expected
 * order. What matters is often whether an effect comes inside the call that causes it or only with
 * the next step. The journal outlives a single test, so the fixture clears it first. The last
 * tests change an object or its ancestors and check that kept placement and activity follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneRuntime.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "support/TestEngine.h"

using platform::Cloneable;
using platform::Component;
using platform::Ref;
using platform::SceneObject;

namespace {

// A local static is built on first use, and the returned reference lets probes append to the same
// list that the tests read and clear.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes every lifecycle moment it receives, tagged with its label.
class Probe : public Cloneable<Probe> {
  public:
    explicit Probe(std::string name = "probe") : label(std::move(name)) {}
    std::string label;
    int updates = 0;
    // Lets a test see whether a handle inside a copied tree leads to the copy or back to the
    // source.
    Ref<SceneObject> pointsAt;

    void awake() override { journal().push_back(label + ":awake"); }
    void onEnable() override { journal().push_back(label + ":enable"); }
    void start() override { journal().push_back(label + ":start"); }
    // Only counts and writes nothing, so the journal's last entry is still the latest lifecycle
    // event after a step.
    void update() override { ++updates; }
    void onDisable() override { journal().push_back(label + ":disable"); }
    void onDestroy() override { journal().push_back(label + ":destroy"); }
    void onApplicationPause(bool p) override {
        journal().push_back(label + (p ? ":pause" : ":resume"));
    }
    void onApplicationQuit() override { journal().push_back(label + ":quit"); }
    // Called on the copy, whose handle still holds the source's target; the map swaps it for the
    // matching object of the new tree.
    void onCloned(const platform::CloneMap& map) override { pointsAt = map.remap(pointsAt); }
};

// No frame step: like most pieces of the board, it is in no per-frame list of its own.
class Inert : public Cloneable<Inert> {};

}  // namespace

class SceneRuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override { journal().clear(); }
    // Has to stay above the two references, which are initialised from it in declaration order.
    kktest::TestEngine app;
    engine::Engine& engine = app.engine();
    platform::Scenes& scenes = engine.scenes();
};

TEST_F(SceneRuntimeTest, AddingToALiveObjectRunsCreationInsideTheCallAndStartBeforeFirstFrame) {
    auto obj = scenes.createObject("A");
    auto& p = obj->addComponent<Probe>("a");
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:enable"}));
    EXPECT_FALSE(p.hasStarted());
    // One step both starts the component and updates it, so start has run by the time of the first
    // update.
    engine.step();
    EXPECT_EQ(journal().back(), "a:start");
    EXPECT_EQ(p.updates, 1);
}

TEST_F(SceneRuntimeTest, InactiveObjectDefersCreationUntilActivated) {
    auto obj = scenes.createObject("A");
    obj->setActive(false);
    auto& p = obj->addComponent<Probe>("a");
    EXPECT_TRUE(journal().empty());
    // An inactive object is passed over by the frame, and its component has not even been woken.
    engine.step();
    EXPECT_EQ(p.updates, 0);
    // Switching on delivers the postponed creation calls inside setActive. No step follows while
    // the object is active, so no start entry appears.
    obj->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:enable"}));
    obj->setActive(false);
    EXPECT_EQ(journal().back(), "a:disable");
}

TEST_F(SceneRuntimeTest, ParentDeactivationDisablesChildrenAndUpdatesRunInCreationOrder) {
    auto parent = scenes.createObject("P");
    auto child = scenes.createObject("C");
    child->setParent(parent.get());
    // Added before the parent's component although it sits lower in the tree.
    auto& second = child->addComponent<Probe>("second");
    auto& first = parent->addComponent<Probe>("first");
    engine.step();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's entry is the last one, so the parent's own component is told before those below
    // it.
    EXPECT_EQ(journal().back(), "second:disable");
    engine.step();
    EXPECT_EQ(second.updates, 1);
}

TEST_F(SceneRuntimeTest, DestroyIsDeferredToTheEndOfTheFrameThenHandlesReadAbsent) {
    auto obj = scenes.createObject("A");
    auto& p = obj->addComponent<Probe>("a");
    Ref<Probe> handle = obj->getComponentRef<Probe>();
    // Only queues the object. References such as the one to the component stay usable until the
    // step below; after it only the handles may be asked.
    scenes.destroy(*obj);
    EXPECT_TRUE(obj);  // still readable in the same frame
    EXPECT_TRUE(handle);
    EXPECT_EQ(p.label, "a");
    engine.step();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(handle);
    EXPECT_EQ(journal().back(), "a:destroy");
    EXPECT_EQ(scenes.findObject("A"), nullptr);
}

TEST_F(SceneRuntimeTest, ObjectsMadeAndDestroyedFrameAfterFrameAreNotHeldOnTo) {
    // The count is not part of the Scenes interface. If the object were of another class, this
    // cast would throw and fail the test.
    auto& runtime = dynamic_cast<engine::SceneRuntime&>(scenes);
    auto keep = scenes.createObject("kept");
    keep->addComponent<Probe>("kept");
    // Each round adds two components, 4000 in all, so a count under 200 is possible only if
    // entries of destroyed ones are dropped along the way.
    for (int frame = 0; frame < 2000; ++frame) {
        auto parent = scenes.createObject("piece");
        parent->addComponent<Inert>();
        auto child = scenes.createObject("part");
        child->setParent(parent.get());
        child->addComponent<Inert>();
        // Names only the parent; the child has to go with it.
        scenes.destroy(*parent);
        engine.step();
    }
    // A key made and merged away every frame for a long session: the lists keep a bounded
    // share of gone components, not every one ever made.
    EXPECT_LT(runtime.trackedComponentCount(), 200u);
}

TEST_F(SceneRuntimeTest, TemplatesAreDeepCopiedWithComponentsAndInnerHandlesRemapped) {
    auto tmpl = scenes.createTemplate("Key");
    auto inner = std::make_shared<SceneObject>("Face");
    tmpl->insertChild(inner);
    auto& p = tmpl->addComponent<Probe>("key");
    // Points inside the template, so a plain member copy would leave the clone tied to the
    // template's child.
    p.pointsAt = Ref<SceneObject>(inner);
    EXPECT_TRUE(journal().empty());  // templates never run

    auto parent = scenes.createObject("Slot");
    // The quaternion is the identity, as glm takes w first.
    auto copy = scenes.instantiate(*tmpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), parent.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), parent.get());
    EXPECT_NEAR(copy->position().y, 2.0f, 1e-5f);
    auto* cp = copy->getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_NE(cp, &p);
    // The remapped handle must lead to the clone's own child.
    EXPECT_EQ(cp->pointsAt.get(), &copy->child(0));
    // The label was copied along with the component, and the creation calls ran inside
    // instantiate.
    EXPECT_EQ(journal(), (std::vector<std::string>{"key:awake", "key:enable"}));
}

TEST_F(SceneRuntimeTest, SceneLoadReplacesTheSceneButKeepsPersistentObjects) {
    // Counts runs of the first scene's builder, which must not run again when the second scene is
    // loaded.
    int built = 0;
    scenes.registerScene(0, "first", [&] {
        ++built;
        scenes.createObject("Keeper")->addComponent<Probe>("keeper");
        scenes.createObject("Temp")->addComponent<Probe>("temp");
    });
    scenes.registerScene(1, "second", [&] { scenes.createObject("Fresh"); });
    EXPECT_EQ(scenes.sceneCountInBuildSettings(), 2);
    // Takes effect inside the call, so the objects can be looked up on the next line; loadScene
    // further down waits for the step.
    scenes.loadSceneNow(0);
    scenes.dontDestroyOnLoad(*scenes.findObject("Keeper"));
    scenes.loadScene(1);
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 0);  // deferred to the end of the frame
    engine.step();
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 1);
    EXPECT_NE(scenes.findObject("Keeper"), nullptr);
    EXPECT_EQ(scenes.findObject("Temp"), nullptr);
    EXPECT_NE(scenes.findObject("Fresh"), nullptr);
    EXPECT_EQ(built, 1);
}

TEST_F(SceneRuntimeTest, CreationStepsOfABuiltSceneRunAfterTheWholeSceneExists) {
    // A component that looks for another one at creation must find it even if it was
    // created later in the same scene.
    struct Seeker : Cloneable<Seeker> {
        bool found = false;
        // While a builder runs, creation calls are held back until it has returned. If this ran
        // inside addComponent, as it does on a live object, the later object would not exist yet.
        void awake() override { found = platform::scenes().findObject("Later") != nullptr; }
    };
    Seeker* seeker = nullptr;
    scenes.registerScene(0, "s", [&] {
        seeker = &scenes.createObject("First")->addComponent<Seeker>();
        scenes.createObject("Later");
    });
    scenes.loadSceneNow(0);
    ASSERT_NE(seeker, nullptr);
    EXPECT_TRUE(seeker->found);
}

TEST_F(SceneRuntimeTest, PauseResumeAndQuitReachActiveComponents) {
    scenes.createObject("A")->addComponent<Probe>("a");
    auto off = scenes.createObject("B");
    off->addComponent<Probe>("b");
    // Switched off after it was woken, so being inactive is the only reason for it to miss the
    // calls below.
    off->setActive(false);
    // Drops the creation and disable entries, leaving only what the engine calls produce.
    journal().clear();
    engine.pause(true);
    engine.pause(false);
    engine.quit();
    engine.quit();  // once only
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:pause", "a:resume", "a:quit"}));
}

TEST_F(SceneRuntimeTest, FindObjectOfTypeSkipsInactiveAndReparentingKeepsWorldPlacement) {
    auto hidden = scenes.createObject("Hidden");
    hidden->addComponent<Probe>("hidden");
    hidden->setActive(false);
    EXPECT_EQ(scenes.findObjectOfType<Probe>(), nullptr);
    // The argument extends the search to inactive objects.
    EXPECT_NE(scenes.findObjectOfType<Probe>(true), nullptr);

    auto a = scenes.createObject("A");
    a->setPosition({5, 0, 0});
    a->setLocalEulerAngles({0, 90, 0});
    auto b = scenes.createObject("B");
    b->setPosition({1, 2, 3});
    // Keeps the world position by computing new local values: seen from an object at (5, 0, 0)
    // turned by 90 degrees about y, (1, 2, 3) becomes (-3, 2, -4).
    b->setParent(a.get(), true);
    EXPECT_NEAR(glm::distance(b->position(), glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    // Keeps the local values instead, so without the parent they are read as world values and the
    // object lands somewhere else.
    b->setParent(nullptr, false);
    EXPECT_NE(glm::distance(b->position(), glm::vec3(1, 2, 3)), 0.0f);
}

TEST(ComponentTypeName, WritesNamespacesWithDots) {
    kktest::TestEngine app;
    // Outside the fixture the test needs an engine of its own. The class sits in an unnamed
    // namespace, which is why that text appears in the expected name.
    auto& c = app->scenes().createObject("x")->addComponent<Probe>();
    EXPECT_EQ(c.typeName(), "(anonymous namespace).Probe");
}

namespace {

// Loads another scene at once from inside one of its own lifecycle calls, then goes on using
// itself and its object, as a level switch in a button handler or an update does.
class SceneSwitcher : public Cloneable<SceneSwitcher> {
  public:
    enum class When { Start, Update, Pause, Quit };
    explicit SceneSwitcher(When when) : when_(when) {}
    void start() override { maybeSwitch(When::Start); }
    void update() override { maybeSwitch(When::Update); }
    void onApplicationPause(bool) override { maybeSwitch(When::Pause); }
    void onApplicationQuit() override { maybeSwitch(When::Quit); }

  private:
    // Each callback passes its own kind, and only the one chosen at construction acts, once.
    void maybeSwitch(When now) {
        if (now != when_ || switched_) return;
        // Set before the load, so that nothing running during it can begin a second switch.
        switched_ = true;
        // Removes the scene this object belongs to while its member function is still on the
        // stack. The runtime has to keep both component and object alive until the callback
        // returns, as the next line reads from them.
        platform::scenes().loadSceneNow(1);
        journal().push_back("after the load: " + object().name() + " " + label_);  // still readable
    }
    When when_;
    bool switched_ = false;
    std::string label_ = "alive";
};

// Lookups by class answer as dynamic_cast would, through bases, interfaces and subclasses.
class Greeter {
  public:
    virtual ~Greeter() = default;
    virtual std::string greet() const = 0;
};
class Plain : public Cloneable<Plain> {};
// Has the interface as a second base, outside the component classes, so finding it takes a cast
// across the hierarchy.
class Friendly : public Cloneable<Friendly>, public Greeter {
  public:
    std::string greet() const override { return "hello"; }
};
// Made without Cloneable of its own: its frame step must still run.
class LateStepper : public Friendly {
  public:
    int updates = 0;
    void update() override { ++updates; }
};

}  // namespace

TEST_F(SceneRuntimeTest, AComponentThatLoadsASceneInsideItsOwnCallOutlivesTheCall) {
    using When = SceneSwitcher::When;
    // Quit comes last because all rounds share one engine and quitting is delivered only once.
    // Each round registers both scenes anew under the same indices.
    for (When when : {When::Start, When::Update, When::Pause, When::Quit}) {
        journal().clear();
        scenes.registerScene(0, "First", [when] {
            platform::scenes().createObject("Switcher")->addComponent<SceneSwitcher>(when);
        });
        scenes.registerScene(1, "Second", [] {
            platform::scenes().createObject("Other")->addComponent<Probe>("b");
        });
        scenes.loadSceneNow(0);
        // Start and update switch during these steps; the other two kinds wait for the explicit
        // calls below.
        engine.step();
        engine.step();
        if (when == When::Pause) engine.pause(true);
        if (when == When::Quit) engine.quit();
        ASSERT_FALSE(journal().empty()) << static_cast<int>(when);
        // Searched for and not expected at the end, since the new scene's probe writes to the same
        // journal.
        EXPECT_NE(std::find(journal().begin(), journal().end(), "after the load: Switcher alive"),
                  journal().end())
            << static_cast<int>(when);
        EXPECT_EQ(scenes.activeSceneName(), "Second");
        // Staying alive for the length of the call must not turn into staying in the scene.
        EXPECT_EQ(scenes.findObject("Switcher"), nullptr);
    }
}

TEST_F(SceneRuntimeTest, ComponentLookupFollowsTheClassTreeAndStepsOnlyWhatHasAStep) {
    auto a = scenes.createObject("A");
    auto& plain = a->addComponent<Plain>();
    auto& late = a->addComponent<LateStepper>();
    auto b = scenes.createObject("B");
    auto& friendly = b->addComponent<Friendly>();
    for (int round = 0; round < 2;
         ++round) {  // the second round answers from what the first learnt
        EXPECT_EQ(a->getComponent<Plain>(), &plain);
        // Asking for a base class finds the derived component and passes over the unrelated one
        // added before it.
        EXPECT_EQ(a->getComponent<Friendly>(), &late);
        EXPECT_EQ(a->getComponent<LateStepper>(), &late);
        // The interface part may lie at another address than the component itself, so the expected
        // pointer is converted the same way.
        EXPECT_EQ(a->getComponent<Greeter>(), static_cast<Greeter*>(&late));
        EXPECT_EQ(b->getComponent<Greeter>()->greet(), "hello");
        EXPECT_EQ(b->getComponent<Greeter>(), static_cast<Greeter*>(&friendly));
        // A base object does not answer to the name of its subclass.
        EXPECT_EQ(b->getComponent<LateStepper>(), nullptr);
        EXPECT_EQ(b->getComponent<Plain>(), nullptr);
        EXPECT_EQ(a->getComponentRef<Friendly>().get(), &late);
    }
    EXPECT_EQ(scenes.findObjectOfType<LateStepper>(), &late);
    // Neither class overrides a callback, so no hook is recorded for them.
    EXPECT_EQ(plain.hooks(), 0u);
    EXPECT_EQ(friendly.hooks(), 0u);
    // This class does not pass itself to Cloneable, so its override is not seen there. It is
    // therefore given every hook, which is what lets its update run below.
    EXPECT_EQ(late.hooks(), Component::kAllHooks);
    engine.runFrames(3);
    EXPECT_EQ(late.updates, 3);
}

namespace {

// The world placement of `o` multiplied up its parent chain afresh, as nothing kept it.
glm::mat4 chainToWorld(const SceneObject& o) {
    // Scale acts first, then rotation, then translation, as the matrices apply to a point from
    // right to left. The parent's matrix goes in front for the same reason.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), o.localPosition()) *
                  glm::mat4_cast(o.localRotation()) * glm::scale(glm::mat4(1.0f), o.localScale());
    return o.parent() ? chainToWorld(*o.parent()) * m : m;
}

}  // namespace

TEST_F(SceneRuntimeTest, AKeptWorldPlacementFollowsEveryMoveOfTheObjectOrAnAncestor) {
    struct Case {
        const char* what;
        // Takes all four objects so that every case has the same signature, whichever of them it
        // changes.
        std::function<void(SceneObject& top, SceneObject& middle, SceneObject& leaf,
                           SceneObject& other)>
            change;
    };
    const std::vector<Case> cases = {
        {"top moved",
         [](auto& top, auto&, auto&, auto&) {
             top.setLocalPosition({1, 2, 3});
         }},
        {"top turned",
         [](auto& top, auto&, auto&, auto&) {
             top.setLocalEulerAngles({0, 45, 10});
         }},
        {"middle scaled",
         [](auto&, auto& mid, auto&, auto&) {
             mid.setLocalScale({2, 1, 3});
         }},
        {"middle placed in the world",
         [](auto&, auto& mid, auto&, auto&) {
             mid.setPosition({-4, 0, 1});
         }},
        {"middle rotated in the world",
         [](auto&, auto& mid, auto&, auto&) {
             // Built from three values, a glm quaternion reads them as Euler angles in radians.
             mid.setRotation(glm::quat({0.3f, 0.2f, 0.1f}));
         }},
        {"leaf moved",
         [](auto&, auto&, auto& leaf, auto&) {
             leaf.setLocalPosition({0, 7, 0});
         }},
        {"middle moved under another parent, keeping its local values",
         [](auto&, auto& mid, auto&, auto& other) { mid.setParent(&other, false); }},
        {"middle moved under another parent, keeping its world placement",
         [](auto&, auto& mid, auto&, auto& other) { mid.setParent(&other, true); }},
        {"middle moved to the scene root",
         [](auto&, auto& mid, auto&, auto&) { mid.setParent(nullptr, false); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh objects for each case keep one change from leaking into the next. Those of earlier
        // cases may share the names, but only handles are used here.
        auto top = scenes.createObject("Top");
        auto middle = scenes.createObject("Middle");
        auto leaf = scenes.createObject("Leaf");
        auto other = scenes.createObject("Other");
        top->setLocalPosition({5, 0, 0});
        // The quarter turn makes the order of multiplication matter: the leaf begins at (5, 1, -2)
        // and not at (7, 1, 0).
        top->setLocalEulerAngles({0, 90, 0});
        other->setLocalPosition({0, -3, 2});
        other->setLocalScale({0.5f, 0.5f, 0.5f});
        middle->setParent(top.get(), false);
        middle->setLocalPosition({0, 1, 0});
        leaf->setParent(middle.get(), false);
        leaf->setLocalPosition({2, 0, 0});
        // Read first, so that every matrix is kept, then change.
        (void)leaf->position();
        (void)leaf->worldToLocal();
        // For "top moved" the leaf goes from (5, 1, -2) to (1, 3, 1); a matrix kept from the reads
        // above would still give the old place.
        c.change(*top, *middle, *leaf, *other);
        const glm::mat4 expected = chainToWorld(*leaf);
        const glm::mat4 kept = leaf->localToWorld();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) EXPECT_FLOAT_EQ(kept[col][row], expected[col][row]);
        // The fourth column of the matrix holds the translation.
        EXPECT_NEAR(glm::distance(leaf->position(), glm::vec3(expected[3])), 0.0f, 1e-5f);
        // Going out and back brings in the inverse as well, which could be stale even when the
        // forward matrix is right.
        const glm::vec3 back = leaf->inverseTransformPoint(leaf->transformPoint({1, 2, 3}));
        EXPECT_NEAR(glm::distance(back, glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    }
}

TEST_F(SceneRuntimeTest, AKeptActivityFollowsSwitchingAnAncestorAndMovingUnderAnotherParent) {
    auto top = scenes.createObject("Top");
    auto middle = scenes.createObject("Middle");
    auto leaf = scenes.createObject("Leaf");
    auto other = scenes.createObject("Other");
    middle->setParent(top.get(), false);
    leaf->setParent(middle.get(), false);
    // Inactive from the start, so that moving under it is enough to switch the others off.
    other->setActive(false);
    EXPECT_TRUE(leaf->activeInHierarchy());  // read first, so that it is kept
    top->setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    top->setActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    // No active flag changes here; the new parent alone has to invalidate what the leaf kept, one
    // level further down.
    middle->setParent(other.get(), false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    other->setActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    leaf->setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Switching the leaf off acts downwards only and leaves its parent active.
    EXPECT_TRUE(middle->activeInHierarchy());
    leaf->setActive(true);
    // Detached while active, so the next switch reaches the middle object but no longer the leaf.
    leaf->setParent(nullptr, false);
    other->setActive(false);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_FALSE(middle->activeInHierarchy());
}
