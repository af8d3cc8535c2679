/*
 * Checks how a manager class stores its state and raises its change event, using small probe
 * managers. Each probe passes itself to ManagerBase as a template argument, so it has its own
 * static event list and its own I() accessor. SetState stores the value and then calls the
 * subscribed handlers, which append lines such as w:2 to a log that the tests compare. The lists
 * outlive a test's engine, so a handler that a test adds has to be gone again when the test ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/GameState.h"
#include "foundation/LevelState.h"
#include "foundation/ManagerBase.h"
#include "foundation/UIState.h"
#include "platform/Scenes.h"
#include "support/TestEngine.h"

static_assert(static_cast<int>(Managers::GameState::Playıng) == 1);
static_assert(static_cast<int>(Managers::GameState::Finished) == 3);
static_assert(static_cast<int>(Managers::LevelState::Lost) == 3);
// The expected log lines hold UIState as a number (Init 0, Won 2, Lost 3), so a reordered enum
// stops the build here.
static_assert(static_cast<int>(Managers::UIState::Playing) == 1);

namespace Probes {

// Stands for the UI manager: a manager whose instances subscribe to their own class's event.
class StateProbe : public Managers::ManagerBase<StateProbe, Managers::UIState> {};

// Stands for the level manager: abstract, with two modes sharing one event and one accessor.
class ModalProbe : public Managers::ManagerBase<ModalProbe, Managers::LevelState> {
  public:
    virtual int Mode() const = 0;
};
class ModalProbeA : public platform::Cloneable<ModalProbeA, ModalProbe> {
  public:
    int Mode() const override { return 1; }
};
class ModalProbeB : public platform::Cloneable<ModalProbeB, ModalProbe> {
  public:
    int Mode() const override { return 2; }
};

// As the UI manager does: subscribes at creation, unsubscribes with a fresh handler when
// destroyed, and reads its own state.
class SelfSubscribingProbe : public Managers::ManagerBase<SelfSubscribingProbe, Managers::UIState> {
  public:
    std::string name;
    // Not owned. OnStateChanged uses it without a null check, so set it before the first SetState.
    std::vector<std::string>* log = nullptr;
    void awake() override {
        // The handler holds the object and the method; name and log are read when the event is
        // raised, so they can be filled in after this runs.
        OnStateChange += OnStateChangeHandler(this, &SelfSubscribingProbe::OnStateChanged);
    }
    void onDestroy() override {
        OnStateChange -= OnStateChangeHandler(this, &SelfSubscribingProbe::OnStateChanged);
    }
    // The event is class-wide but State belongs to the instance, so a change made on another
    // manager logs this one's own value.
    void OnStateChanged() { log->push_back(name + ":" + std::to_string(static_cast<int>(State))); }
};

// A component that hears a manager's state changes.
class Watcher : public platform::Cloneable<Watcher> {
  public:
    std::string name;
    std::vector<std::string>* log = nullptr;
    void OnStateChanged() {
        // The event passes no argument, so the state is read through the accessor. That works
        // because SetState stores the value before it raises.
        log->push_back(name + ":" + std::to_string(static_cast<int>(StateProbe::I().State)));
    }
    void OnModalChanged() { log->push_back(name + ":modal"); }
};

}  // namespace Probes

namespace {

using Probes::StateProbe;
using Probes::Watcher;
using Handler = StateProbe::OnStateChangeHandler;
using Managers::UIState;

class ManagerBaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.addScene(0, "Game");
        app.loadScene(0);
    }
    void TearDown() override {
        // The event list is class-wide and outlives this engine: leave it as found.
        for (Watcher* w : subscribed)
            StateProbe::OnStateChange -= Handler(w, &Watcher::OnStateChanged);
        // Catches a handler that a test added by itself, such as thrower or subscriber, and did
        // not take off.
        EXPECT_EQ(StateProbe::OnStateChange.size(), 0u);
    }
    Watcher& watcher(const std::string& name, bool subscribe = true) {
        Watcher& w = platform::scenes().createObject(name)->addComponent<Watcher>();
        w.name = name;
        w.log = &log;
        if (subscribe) {
            StateProbe::OnStateChange += Handler(&w, &Watcher::OnStateChanged);
            subscribed.push_back(&w);
        }
        return w;
    }

    kktest::TestEngine app;
    std::vector<std::string> log;
    // Watchers whose StateProbe handler TearDown still has to remove.
    std::vector<Watcher*> subscribed;
};

TEST_F(ManagerBaseTest, StartsAtInitAndSettingTheSameValueStillRaises) {
    watcher("w");
    StateProbe& manager = StateProbe::I();
    EXPECT_EQ(manager.State, UIState::Init);
    manager.SetState(UIState::Won);
    // The state is already Won, yet a second line is logged: SetState does not compare the old
    // value with the new.
    manager.SetState(UIState::Won);
    EXPECT_EQ(log, (std::vector<std::string>{"w:2", "w:2"}));
}

TEST_F(ManagerBaseTest, WritingStateDirectlyOrWithNoHandlerOnlyStoresIt) {
    StateProbe& manager = StateProbe::I();
    // Nothing is subscribed yet, so this raises an empty list.
    manager.SetState(UIState::Lost);
    EXPECT_EQ(manager.State, UIState::Lost);
    watcher("w");
    manager.State = UIState::Playing;
    EXPECT_TRUE(log.empty());
}

TEST_F(ManagerBaseTest, AFreshHandlerNamingTheSameObjectAndMethodUnsubscribes) {
    Watcher& mine = watcher("mine");
    watcher("other");
    // Built from a template argument, while the subscription used the constructor. The two forms
    // have to compare equal for the removal to work.
    StateProbe::OnStateChange -= Handler::bind<&Watcher::OnStateChanged>(&mine);
    subscribed.erase(subscribed.begin());
    StateProbe::OnStateChange -=
        Handler(&mine, &Watcher::OnModalChanged);  // not subscribed: no change
    StateProbe::I().SetState(UIState::Won);
    EXPECT_EQ(log, (std::vector<std::string>{"other:2"}));
}

TEST_F(ManagerBaseTest, TwoManagersAliveEachHearEveryChangeUntilOneUnsubscribes) {
    // During a scene change the old and the new UI manager are both alive and subscribed.
    auto& oldManager =
        platform::scenes().createObject("Old")->addComponent<Probes::SelfSubscribingProbe>();
    auto& newManager =
        platform::scenes().createObject("New")->addComponent<Probes::SelfSubscribingProbe>();
    oldManager.name = "old";
    newManager.name = "new";
    oldManager.log = newManager.log = &log;
    // The old manager subscribed first, so it logs first, and it logs its own Init as old:0 before
    // new:2.
    newManager.SetState(UIState::Won);
    platform::scenes().destroy(oldManager.object());
    app->step();  // the old one unsubscribes as it is destroyed
    newManager.SetState(UIState::Lost);
    EXPECT_EQ(log, (std::vector<std::string>{"old:0", "new:2", "new:3"}));
    EXPECT_EQ(Probes::SelfSubscribingProbe::OnStateChange.size(), 1u);
    // TearDown looks at StateProbe's list alone, so this class's list has to be emptied here.
    platform::scenes().destroy(newManager.object());
    app->step();
    EXPECT_EQ(Probes::SelfSubscribingProbe::OnStateChange.size(), 0u);
}

TEST_F(ManagerBaseTest, AThrowingHandlerStopsTheRestWithTheStateStored) {
    watcher("first");
    // A lambda has no object and method to rebuild the handler from, so the variable is kept for
    // the removal.
    Handler thrower([] { throw std::runtime_error("handler failed"); });
    StateProbe::OnStateChange += thrower;
    watcher("last");
    // Handlers run in the order they subscribed: first logs 3, thrower throws out of SetState, and
    // last is not reached.
    EXPECT_THROW(StateProbe::I().SetState(UIState::Lost), std::runtime_error);
    EXPECT_EQ(StateProbe::I().State, UIState::Lost);
    EXPECT_EQ(log, (std::vector<std::string>{"first:3"}));
    StateProbe::OnStateChange -= thrower;
}

TEST_F(ManagerBaseTest, SubscribingDuringARaiseCountsFromTheNextOne) {
    Watcher& late = watcher("late", false);
    Handler subscriber([&] {
        StateProbe::OnStateChange += Handler(&late, &Watcher::OnStateChanged);
        subscribed.push_back(&late);
    });
    StateProbe::OnStateChange += subscriber;
    StateProbe::I().SetState(UIState::Won);
    EXPECT_TRUE(log.empty());
    // Left in place, it would subscribe late a second time during the next raise.
    StateProbe::OnStateChange -= subscriber;
    StateProbe::I().SetState(UIState::Lost);
    EXPECT_EQ(log, (std::vector<std::string>{"late:3"}));
}

TEST_F(ManagerBaseTest, SubclassesShareTheirBasesEventAndAccessor) {
    Watcher& w = watcher("m", false);
    using ModalHandler = Probes::ModalProbe::OnStateChangeHandler;
    Probes::ModalProbe::OnStateChange += ModalHandler(&w, &Watcher::OnModalChanged);
    auto& a = platform::scenes().createObject("A")->addComponent<Probes::ModalProbeA>();
    auto& b = platform::scenes().createObject("B")->addComponent<Probes::ModalProbeB>();
    a.SetState(Managers::LevelState::Started);
    b.SetState(Managers::LevelState::Won);
    StateProbe::I().SetState(UIState::Won);  // another manager class: its own list, empty here
    EXPECT_EQ(&Probes::ModalProbe::I(), &a);
    EXPECT_EQ(log, (std::vector<std::string>{"m:modal", "m:modal"}));
    Probes::ModalProbe::OnStateChange -= ModalHandler(&w, &Watcher::OnModalChanged);
    EXPECT_EQ(Probes::ModalProbe::OnStateChange.size(), 0u);
}

}  // namespace
