/*
 * Checks how a manager class finds, creates, keeps and replaces its one bound instance. I()
 * returns the bound instance while it is alive; otherwise it searches the scene for an active
 * component and, failing that, makes a named object. Existing() returns null instead of making
 * one. The fixture's two scenes are filled by callbacks, so a test sets a callback first and then
 * loads the scene. Bindings are kept per class, and the probes differ in the trait under test:
 * persistent, abstract, or reading the accessor while being created.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/DontDestroyOnLoad.h"
#include "foundation/PersistentSingleton.h"
#include "foundation/Singleton.h"
#include "platform/Scenes.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

// Probe managers, one per test concern, so class-wide instances never cross between tests.
class GlobalProbe : public Kestrune::Core::Singleton<GlobalProbe> {};

namespace Probes::Nested {
class NamedProbe : public Kestrune::Core::Singleton<NamedProbe> {};
}  // namespace Probes::Nested

namespace Probes {

class SceneProbe : public Kestrune::Core::Singleton<SceneProbe> {
  public:
    // Marks an instance: a newly made one has 0, so a test can tell it from one that was set up or
    // copied.
    int designValue = 0;
};

class PersistentProbe : public Kestrune::Core::PersistentSingleton<PersistentProbe> {};

// Reads its own accessor from its creation step, as managers that cache others do.
class SelfReadingProbe : public Kestrune::Core::Singleton<SelfReadingProbe> {
  public:
    SelfReadingProbe* seenFromAwake = nullptr;
    // I() is still running when this is called, so the instance has to be bound before its
    // creation step. Otherwise this nested call could go on to make a second one.
    void awake() override { seenFromAwake = &SelfReadingProbe::I(); }
};

class AbstractProbe : public Kestrune::Core::Singleton<AbstractProbe> {
  public:
    // Pure virtual, so I() has no way to make an AbstractProbe and can do no more than find a
    // derived one.
    virtual int Mode() const = 0;
};
class ConcreteProbe : public platform::Cloneable<ConcreteProbe, AbstractProbe> {
  public:
    int Mode() const override { return 1; }
};

class StaleProbe : public Kestrune::Core::Singleton<StaleProbe> {};
class ResetProbe : public Kestrune::Core::Singleton<ResetProbe> {};

}  // namespace Probes

namespace {

using platform::SceneObject;
using platform::scenes;

// A singleton made on demand adds one root object, so tests compare this count before and after a
// call to see whether something was created.
int rootCount() {
    return static_cast<int>(scenes().rootObjects().size());
}

// Scene 0 and scene 1 hold whatever the test puts into them.
class SingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The callback is read when the scene loads, not here, so a test can set or replace it
        // later. While it is empty the scene stays empty.
        app.addScene(0, "First", [this] {
            if (firstScene) firstScene();
        });
        app.addScene(1, "Second", [this] {
            if (secondScene) secondScene();
        });
    }
    kktest::TestEngine app;
    // Tests put lambdas in here that hold their locals by reference, so a scene must not be loaded
    // once those locals are gone.
    std::function<void()> firstScene;
    std::function<void()> secondScene;
};

TEST_F(SingletonTest, ReturnsTheComponentTheSceneHoldsWithoutCreatingAnything) {
    Probes::SceneProbe* placed = nullptr;
    firstScene = [&] {
        placed = &scenes().createObject("Board")->addComponent<Probes::SceneProbe>();
    };
    app.loadScene(0);
    // Taken after the load, so that Board is already counted.
    const int before = rootCount();
    EXPECT_EQ(&Probes::SceneProbe::I(), placed);
    EXPECT_EQ(rootCount(), before);
}

TEST_F(SingletonTest, CreatesOneNamedObjectOnDemandAndKeepsReturningIt) {
    struct Case {
        std::string expectedName;
        std::function<platform::Component&()> access;
    };
    // The name carries the namespaces with dots in place of colons: Probes::Nested::NamedProbe
    // becomes Probes.Nested.NamedProbe. A global class has no prefix.
    const std::vector<Case> cases = {
        {"GlobalProbe (Singleton)", []() -> platform::Component& { return GlobalProbe::I(); }},
        {"Probes.Nested.NamedProbe (Singleton)",
         []() -> platform::Component& { return Probes::Nested::NamedProbe::I(); }},
    };
    app.loadScene(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedName);
        const int before = rootCount();
        platform::Component& first = c.access();
        EXPECT_EQ(rootCount(), before + 1);
        EXPECT_EQ(first.object().name(), c.expectedName);
        EXPECT_TRUE(first.hasAwoken());
        EXPECT_EQ(&c.access(), &first);
        EXPECT_EQ(rootCount(), before + 1);
    }
}

TEST_F(SingletonTest, AfterASceneLoadTheNextSceneProvidesTheInstance) {
    struct Case {
        const char* name;
        bool secondSceneHoldsOne;
    };
    // Both cases use SceneProbe, so the second begins with the first one's instance still bound,
    // and loading scene 0 has to replace that as well.
    for (const Case c : {Case{"held by the next scene", true}, Case{"made afresh", false}}) {
        SCOPED_TRACE(c.name);
        Probes::SceneProbe* inSecond = nullptr;
        firstScene = [] {
            scenes().createObject("Board")->addComponent<Probes::SceneProbe>().designValue = 1;
        };
        secondScene = [&] {
            if (c.secondSceneHoldsOne)
                inSecond = &scenes().createObject("Board")->addComponent<Probes::SceneProbe>();
        };
        app.loadScene(0);
        // This reference turns false when its component is destroyed, so the old instance can be
        // checked without touching freed memory.
        auto oldRef = Probes::SceneProbe::I().ref<Probes::SceneProbe>();
        EXPECT_EQ(Probes::SceneProbe::I().designValue, 1);

        app.loadScene(1);
        EXPECT_FALSE(oldRef);
        Probes::SceneProbe& now = Probes::SceneProbe::I();
        // The old instance had 1. Comparing values rather than addresses holds even if the new one
        // is placed where the old one was.
        EXPECT_EQ(now.designValue, 0);
        EXPECT_TRUE(now.object().isLive());
        if (c.secondSceneHoldsOne)
            EXPECT_EQ(&now, inSecond);
        else
            EXPECT_EQ(now.object().name(), "Probes.SceneProbe (Singleton)");
    }
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplacedAfterTheFrameThatDestroysIt) {
    app.loadScene(0);
    Probes::SceneProbe& first = Probes::SceneProbe::I();
    auto firstRef = first.ref<Probes::SceneProbe>();
    scenes().destroy(first.object());
    EXPECT_EQ(&Probes::SceneProbe::I(), &first);  // still there until the end of the frame
    // Destruction is put off until the end of a frame, and this runs that frame.
    app->step();
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(Probes::SceneProbe::I().object().isLive());
}

TEST_F(SingletonTest, APersistentInstanceSurvivesLoadsUnchanged) {
    struct Case {
        const char* name;
        bool placedInFirstScene;
    };
    for (const Case c : {Case{"found in the first scene", true}, Case{"made on demand", false}}) {
        SCOPED_TRACE(c.name);
        firstScene = [&] {
            if (c.placedInFirstScene)
                scenes().createObject("Remote")->addComponent<Probes::PersistentProbe>();
        };
        app.loadScene(0);
        Probes::PersistentProbe& bound = Probes::PersistentProbe::I();
        // The scene callback does nothing to make Remote persistent, so this has to come from
        // PersistentSingleton itself.
        EXPECT_TRUE(bound.object().isPersistent());
        // Going back through scene 0 matters: in the first case it places another Remote, and the
        // accessor has to stay with the one already bound.
        for (int load : {1, 0, 1}) {
            app.loadScene(load);
            EXPECT_EQ(&Probes::PersistentProbe::I(), &bound);
            EXPECT_TRUE(bound.object().isLive());
        }
        app.relaunch();  // leaves no persistent object behind for the next case
    }
}

TEST_F(SingletonTest, APlainSingletonFoundInTheSceneIsNotMadePersistent) {
    firstScene = [] { scenes().createObject("Board")->addComponent<Probes::SceneProbe>(); };
    app.loadScene(0);
    EXPECT_FALSE(Probes::SceneProbe::I().object().isPersistent());
}

TEST_F(SingletonTest, WithTwoComponentsTheBoundOneIsAlwaysReturnedAndTheOtherLeftAlone) {
    std::vector<Probes::SceneProbe*> placed;
    firstScene = [&] {
        for (const char* name : {"A", "B"})
            placed.push_back(&scenes().createObject(name)->addComponent<Probes::SceneProbe>());
    };
    app.loadScene(0);
    Probes::SceneProbe& bound = Probes::SceneProbe::I();
    // A was made before B, and the search settles on it.
    EXPECT_EQ(&bound, placed[0]);
    for (int i = 0; i < 3; ++i) {
        app->step();
        EXPECT_EQ(&Probes::SceneProbe::I(), &bound);
    }
    // Binding one component does not destroy or disable the duplicate.
    EXPECT_TRUE(placed[1]->isActiveAndEnabled());
    EXPECT_EQ(scenes().findObjectsOfType<Probes::SceneProbe>().size(), 2u);
}

TEST_F(SingletonTest, AnInactiveComponentIsNotFound) {
    Probes::SceneProbe* hidden = nullptr;
    firstScene = [&] {
        auto object = scenes().createObject("Hidden");
        hidden = &object->addComponent<Probes::SceneProbe>();
        // Switched off after the component is added, so the component exists but the search passes
        // over it.
        object->setActive(false);
    };
    app.loadScene(0);
    EXPECT_NE(&Probes::SceneProbe::I(), hidden);
}

TEST_F(SingletonTest, ReadingTheAccessorFromTheCreationStepReturnsTheInstanceBeingMade) {
    app.loadScene(0);
    const int before = rootCount();
    Probes::SelfReadingProbe& made = Probes::SelfReadingProbe::I();
    EXPECT_EQ(made.seenFromAwake, &made);
    // I() was entered twice, once from awake, yet just one object was added.
    EXPECT_EQ(rootCount(), before + 1);
}

TEST_F(SingletonTest, AnAbstractManagerIsFoundThroughItsConcreteKindButNeverMade) {
    app.loadScene(0);
    EXPECT_EQ(Probes::AbstractProbe::Existing(), nullptr);
    const int before = rootCount();
    EXPECT_THROW(Probes::AbstractProbe::I(), std::logic_error);
    // The failed attempt must not leave a half-made object in the scene.
    EXPECT_EQ(rootCount(), before);

    auto& concrete = scenes().createObject("Levels")->addComponent<Probes::ConcreteProbe>();
    // The search goes by the base type, so the derived component counts. The earlier failure must
    // not stick either.
    EXPECT_EQ(&Probes::AbstractProbe::I(), &concrete);
    EXPECT_EQ(Probes::AbstractProbe::I().Mode(), 1);
}

TEST_F(SingletonTest, ExistingNeverCreates) {
    app.loadScene(0);
    const int before = rootCount();
    EXPECT_EQ(Probes::SceneProbe::Existing(), nullptr);
    EXPECT_EQ(rootCount(), before);
    Probes::SceneProbe& made = Probes::SceneProbe::I();
    EXPECT_EQ(Probes::SceneProbe::Existing(), &made);
}

TEST_F(SingletonTest, SetInstanceAndResetDecideWhatTheAccessorReturns) {
    std::vector<Probes::ResetProbe*> placed;
    firstScene = [&] {
        for (const char* name : {"A", "B"})
            placed.push_back(&scenes().createObject(name)->addComponent<Probes::ResetProbe>());
    };
    app.loadScene(0);
    // B is chosen because a search would give A. Getting B back shows that the set instance wins,
    // and getting A after the reset shows that the binding was cleared.
    Probes::ResetProbe::SetInstance(placed[1]);
    EXPECT_EQ(&Probes::ResetProbe::I(), placed[1]);
    Kestrune::Core::ResetAllSingletons();
    EXPECT_EQ(&Probes::ResetProbe::I(), placed[0]);  // searched again
}

TEST_F(SingletonTest, AManagerOnATemplateIsCopiedWithItsValues) {
    app.loadScene(0);
    auto tmpl = scenes().createTemplate("BoardTemplate");
    tmpl->addComponent<Probes::SceneProbe>().designValue = 7;
    tmpl->addComponent<Kestrune::Core::DontDestroyOnLoad>();
    auto copy = scenes().instantiate(*tmpl);
    ASSERT_TRUE(copy);
    ASSERT_NE(copy->getComponent<Probes::SceneProbe>(), nullptr);
    EXPECT_EQ(copy->getComponent<Probes::SceneProbe>()->designValue, 7);
    // The template carries the same component, but the accessor has to give the copy that is in
    // the scene.
    EXPECT_EQ(&Probes::SceneProbe::I(), copy->getComponent<Probes::SceneProbe>());
    // The copied DontDestroyOnLoad takes effect on the copy's own object.
    EXPECT_TRUE(copy->isPersistent());
}

// Engines are started one after another in one process; nothing bound by the first may leak
// into the second, even when the host forgets the reset.
TEST(SingletonAcrossEngines, AnInstanceFromAnEarlierEngineIsNeverReturned) {
    // Declared first and so destroyed last: both engines save into this directory.
    kktest::TempDir dir;
    engine::EngineOptions options;
    options.saveDir = dir.path();
    options.logToStderr = false;
    auto bootWithEmptyScene = [&] {
        auto e = std::make_unique<engine::Engine>(options);
        e->scenes().registerScene(0, "Empty", [] {});
        e->scenes().loadSceneNow(0);
        return e;
    };
    auto first = bootWithEmptyScene();
    auto firstRef = Probes::StaleProbe::I().ref<Probes::StaleProbe>();
    // The test clears no binding here, so the next I() has to notice by itself that its instance
    // is gone.
    first.reset();
    EXPECT_FALSE(firstRef);

    auto second = bootWithEmptyScene();
    Probes::StaleProbe& now = Probes::StaleProbe::I();
    EXPECT_TRUE(now.object().isLive());
    // Found by searching the current scenes, which shows that the instance belongs to the second
    // engine.
    EXPECT_EQ(scenes().findObjectOfType<Probes::StaleProbe>(), &now);
}

TEST_F(SingletonTest, DontDestroyOnLoadKeepsItsObjectAndChildrenAcrossLoads) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> addKeeper;
    };
    // Two classes of the same name, one in Kestrune::Core and one global, have to behave alike.
    const std::vector<Case> cases = {
        {"Kestrune.Core",
         [](SceneObject& o) { o.addComponent<Kestrune::Core::DontDestroyOnLoad>(); }},
        {"global", [](SceneObject& o) { o.addComponent<::DontDestroyOnLoad>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firstScene = [&] {
            auto kept = scenes().createObject("Kept");
            scenes().createObject("Child")->setParent(kept.get());
            c.addKeeper(*kept);
            // Has no keeper, so its absence later shows that the load really cleared the scene.
            scenes().createObject("Dropped");
        };
        app.loadScene(0);
        // Scene 1 has no callback in this test, so whatever is found afterwards came over from
        // scene 0.
        app.loadScene(1);
        SceneObject* kept = scenes().findObject("Kept");
        ASSERT_NE(kept, nullptr);
        EXPECT_NE(kept->findChild("Child"), nullptr);
        EXPECT_EQ(scenes().findObject("Dropped"), nullptr);
        // Removes the persistent Kept, which the next case would otherwise find in place of its
        // own.
        app.relaunch();
    }
}

}  // namespace
