/*
 * Checks a message bus reached through static calls whose registry lives in a manager component in
 * the current scene. Listener objects write each call into lists owned by the fixture, so tests
 * can compare order, number and message identity. A table of start, stop and trigger steps covers
 * the matching rules. Separate tests cover exceptions, registering during a trigger, and how long
 * the manager and its registry live.
 */
#include <gtest/gtest.h>

#include <any>
#include <cctype>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/EventManager.h"
#include "platform/Scenes.h"
#include "support/TestEngine.h"

namespace {

using Managers::EventManager;
using platform::scenes;

// A listener object whose methods log "<name>.<method>" and the message they were given.
struct Ear {
    std::string name;
    // Both ears write into the same fixture lists, which is what makes the order between them
    // visible.
    std::vector<std::string>* calls;
    std::vector<const EventManager::Message*>* messages;
    void Hear(const EventManager::Message& m) {
        calls->push_back(name + ".Hear");
        // Keeps the address, not a copy, so it may be read only while the triggered message still
        // exists.
        messages->push_back(&m);
    }
    void Other(const EventManager::Message&) { calls->push_back(name + ".Other"); }
};

class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.addScene(0, "Game");
        app.addScene(1, "Next");
        app.loadScene(0);
    }
    // Builds a new listener on each call. Stopping therefore has to match on object and method, as
    // the value passed to stop is never the one that was started.
    EventManager::Listener listener(Ear& ear) { return EventManager::Listener(&ear, &Ear::Hear); }

    kktest::TestEngine app;
    std::vector<std::string> calls;
    std::vector<const EventManager::Message*> messages;
    Ear a{"a", &calls, &messages};
    Ear b{"b", &calls, &messages};
};

// Each step: start/stop a listener under a name, or trigger a name.
struct Step {
    // What the step does; the ear and method fields have no effect on a trigger.
    enum Kind { Start, Stop, Trigger } kind;
    std::string event;
    char ear = 'a';      // 'a' or 'b'
    bool other = false;  // the Other method instead of Hear
};

struct BusCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expectedCalls;
    // Makes GoogleTest print the case name on failure instead of the raw bytes of the struct.
    friend void PrintTo(const BusCase& c, std::ostream* os) { *os << c.name; }
};

class EventBusCases : public EventManagerTest, public ::testing::WithParamInterface<BusCase> {};

TEST_P(EventBusCases, CallsWhatIsRegisteredInOrder) {
    for (const Step& s : GetParam().steps) {
        Ear& ear = s.ear == 'a' ? a : b;
        // Made afresh for every step, so a stop never gets the very listener its start was given.
        EventManager::Listener l =
            s.other ? EventManager::Listener(&ear, &Ear::Other) : listener(ear);
        switch (s.kind) {
            case Step::Start:
                EventManager::StartListening(s.event, l);
                break;
            case Step::Stop:
                EventManager::StopListening(s.event, l);
                break;
            case Step::Trigger:
                EventManager::TriggerEvent(s.event, {});
                break;
        }
    }
    EXPECT_EQ(calls, GetParam().expectedCalls);
}

// Registrations are counted, not merged: two starts and one stop leave one, so two triggers give
// two calls. A stop that matches no name, object or method is ignored. In the case test, "WIN"
// matches neither "Win" nor "win", and the last trigger reaches b alone.
INSTANTIATE_TEST_SUITE_P(
    Bus, EventBusCases,
    ::testing::Values(
        BusCase{"in registration order",
                {{Step::Start, "win", 'a'}, {Step::Start, "win", 'b'}, {Step::Trigger, "win"}},
                {"a.Hear", "b.Hear"}},
        BusCase{"added twice, stopped once, still runs once",
                {{Step::Start, "win", 'a'},
                 {Step::Start, "win", 'a'},
                 {Step::Stop, "win", 'a'},
                 {Step::Trigger, "win"},
                 {Step::Trigger, "win"}},
                {"a.Hear", "a.Hear"}},
        BusCase{"added twice runs twice",
                {{Step::Start, "win", 'a'}, {Step::Start, "win", 'a'}, {Step::Trigger, "win"}},
                {"a.Hear", "a.Hear"}},
        BusCase{"stopped, nothing runs",
                {{Step::Start, "win", 'a'}, {Step::Stop, "win", 'a'}, {Step::Trigger, "win"}},
                {}},
        BusCase{"stopping under an unknown name changes nothing",
                {{Step::Start, "win", 'a'}, {Step::Stop, "lose", 'a'}, {Step::Trigger, "win"}},
                {"a.Hear"}},
        BusCase{"stopping another object's or another method's listener changes nothing",
                {{Step::Start, "win", 'a'},
                 {Step::Stop, "win", 'b'},
                 {Step::Stop, "win", 'a', true},
                 {Step::Trigger, "win"}},
                {"a.Hear"}},
        BusCase{"stopping one of two leaves the other",
                {{Step::Start, "win", 'a'},
                 {Step::Start, "win", 'b'},
                 {Step::Stop, "win", 'a'},
                 {Step::Trigger, "win"}},
                {"b.Hear"}},
        BusCase{"names differing in case are different events",
                {{Step::Start, "Win", 'a'},
                 {Step::Start, "win", 'b'},
                 {Step::Trigger, "WIN"},
                 {Step::Trigger, "win"}},
                {"b.Hear"}},
        BusCase{"a name nobody registered", {{Step::Trigger, "nothing"}}, {}}),
    [](const auto& testCase) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "stopped,
        // nothing runs" becomes "stopped__nothing_runs". Case names must stay distinct after this
        // replacement.
        std::string n = testCase.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(EventManagerTest, EveryListenerGetsTheSameMessageObject) {
    EventManager::StartListening("win", listener(a));
    EventManager::StartListening("win", listener(b));
    // The string is built explicitly, since a bare literal would be stored in the std::any as a
    // const char pointer.
    EventManager::Message message{{"level", 3}, {"who", std::string("player")}};
    EventManager::TriggerEvent("win", message);
    ASSERT_EQ(messages.size(), 2u);
    // Comparing addresses shows that the caller's own message is passed on and not copied for each
    // listener.
    EXPECT_EQ(messages[0], &message);
    EXPECT_EQ(messages[1], &message);
    EXPECT_EQ(std::any_cast<int>(messages[0]->at("level")), 3);
}

// Nothing is caught on the way: the first listener has run, the second throws, and the third is
// never reached. Widget listeners behave differently, as there a failure is logged and the rest go
// on.
TEST_F(EventManagerTest, AListenersExceptionReachesTheCallerAndStopsTheRest) {
    EventManager::StartListening("win", listener(a));
    EventManager::StartListening(
        "win", [](const EventManager::Message&) { throw std::runtime_error("boom"); });
    EventManager::StartListening("win", listener(b));
    EXPECT_THROW(EventManager::TriggerEvent("win", {}), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Hear"}));
}

TEST_F(EventManagerTest, AListenerMayRegisterMoreWhileItRuns) {
    int late = 0;
    // Registers while the trigger is still going through the listeners of "win". Growing the
    // registry must not upset that pass, so the next listener still has to be called, while the
    // one just added to "win" has to wait.
    EventManager::StartListening("win", [&](const EventManager::Message&) {
        for (int i = 0; i < 50; ++i)  // enough new names to make the registry grow
            EventManager::StartListening("later" + std::to_string(i),
                                         [&](const EventManager::Message&) { ++late; });
        EventManager::StartListening("win", [&](const EventManager::Message&) { ++late; });
    });
    EventManager::StartListening("win", listener(a));
    EventManager::TriggerEvent("win", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Hear"}));
    EXPECT_EQ(late, 0);  // added during the call: runs from the next trigger on
    // Shows that the registrations made during the call were really kept: this name has one
    // listener, so the counter rises to 1.
    EventManager::TriggerEvent("later7", {});
    EXPECT_EQ(late, 1);
}

// Counts root objects around the call, because going through the creating accessor would leave a
// new manager object in the scene. Existing gives null when there is none.
TEST_F(EventManagerTest, StopListeningDoesNotBringAManagerIntoBeing) {
    const size_t before = scenes().rootObjects().size();
    EventManager::StopListening("win", listener(a));
    EXPECT_EQ(scenes().rootObjects().size(), before);
    EXPECT_EQ(EventManager::Existing(), nullptr);
}

TEST_F(EventManagerTest, AManagerMadeAfterASceneChangeStartsEmpty) {
    EventManager::StartListening("win", listener(a));
    EXPECT_EQ(EventManager::I().object().name(), "Managers.EventManager (Singleton)");
    // The manager goes away with its scene and takes its registrations along. The trigger then
    // reaches nobody, and the manager fetched afterwards has no listeners.
    app.loadScene(1);
    EventManager::TriggerEvent("win", {});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(EventManager::I().ListenerCount("win"), 0u);
}

TEST_F(EventManagerTest, ACopyFromATemplateHasARegistryOfItsOwn) {
    EventManager::StartListening("win", listener(a));
    // Copying the manager's object must not copy or share its listeners: the copy counts 0, while
    // I() still gives the manager that holds the one registration.
    auto copy = scenes().instantiate(EventManager::I().object());
    ASSERT_NE(copy->getComponent<EventManager>(), nullptr);
    EXPECT_EQ(copy->getComponent<EventManager>()->ListenerCount("win"), 0u);
    EXPECT_EQ(EventManager::I().ListenerCount("win"), 1u);
}

}  // namespace
