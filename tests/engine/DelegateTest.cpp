/*
 * Exercises the single Delegate and the ordered MulticastDelegate list built from it. Equality is
 * the basis for both: a handler is removed by building a fresh delegate that compares equal to the
 * stored one. The multicast tests record calls in a shared vector so that order, repeats and
 * skipped handlers can be compared as one list. The last test covers a component target whose
 * lifetime ends before that of the delegate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Delegate.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "support/TestEngine.h"

namespace {

using platform::Delegate;
using platform::MulticastDelegate;

// Writes through a borrowed vector, so calls must be set before First or Second runs. The tests
// that leave it null just compare delegates or call Twice, which does not touch it.
struct Recorder {
    std::string name;
    std::vector<std::string>* calls = nullptr;
    void First() { calls->push_back(name + ".First"); }
    void Second() { calls->push_back(name + ".Second"); }
    int Twice(int x) const { return 2 * x; }
};

struct DerivedRecorder : Recorder {};

int triple(int x) {
    return 3 * x;
}
int square(int x) {
    return x * x;
}

TEST(Delegate, MemberDelegatesBuiltSeparatelyCompareByTargetAndMethod) {
    Recorder a, b;
    using D = Delegate<void()>;
    EXPECT_EQ(D(&a, &Recorder::First), D(&a, &Recorder::First));
    // One side takes the method as a run-time value and the other as a template argument, yet both
    // must count as the same handler.
    EXPECT_EQ(D(&a, &Recorder::First), D::bind<&Recorder::First>(&a));
    EXPECT_FALSE(D(&a, &Recorder::First) == D(&b, &Recorder::First));
    EXPECT_FALSE(D(&a, &Recorder::First) == D(&a, &Recorder::Second));
    EXPECT_FALSE(D(&a, &Recorder::First) == D());
    EXPECT_EQ(D(), D(nullptr));

    const Recorder& ca = a;
    using F = Delegate<int(int)>;
    // Whether the object was reached through a const pointer makes no difference to equality.
    EXPECT_EQ(F(&ca, &Recorder::Twice), F(&a, &Recorder::Twice));
    EXPECT_EQ(F(&ca, &Recorder::Twice)(21), 42);

    // Through a derived pointer the base method still names the same object and method.
    DerivedRecorder d;
    EXPECT_EQ(D(&d, &Recorder::First), D(static_cast<Recorder*>(&d), &Recorder::First));
}

TEST(Delegate, FunctionsCompareByFunctionAndLambdasByIdentity) {
    using F = Delegate<int(int)>;
    // A function name decays to a pointer, so both spellings hold the same address.
    EXPECT_EQ(F(&triple), F(triple));
    EXPECT_FALSE(F(&triple) == F(&square));

    auto lambda = [](int x) { return x + 1; };
    F l1(lambda);
    F l2(lambda);
    F copy = l1;
    EXPECT_EQ(l1, copy);
    EXPECT_FALSE(l1 == l2);  // nothing names what a lambda calls, so only copies match
    EXPECT_EQ(l1(1), 2);

    int captured = 10;
    // The lambda refers to captured by reference, so that variable has to outlive the delegate's
    // calls.
    F withCapture([&captured](int x) { return x + captured; });
    EXPECT_EQ(withCapture(5), 15);
}

TEST(Delegate, CallingAnEmptyDelegateThrows) {
    Delegate<void()> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(), std::bad_function_call);
}

class MulticastTest : public ::testing::Test {
  protected:
    std::vector<std::string> calls;
    Recorder a{"a", &calls};
    Recorder b{"b", &calls};
    using D = Delegate<void()>;
    MulticastDelegate<void()> list;
};

TEST_F(MulticastTest, CallsInOrderAndOncePerAddition) {
    list += D(&a, &Recorder::First);
    list += D(&b, &Recorder::First);
    // Adding an equal delegate again is not merged with the first: the handler takes a second
    // place in the list and runs twice.
    list += D(&a, &Recorder::First);
    list.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First", "b.First", "a.First"}));
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(MulticastTest, RemoveTakesTheLastEqualOccurrenceOnly) {
    list += D(&a, &Recorder::First);
    list += D(&b, &Recorder::First);
    list += D(&a, &Recorder::First);
    // From a, b, a the last entry goes, leaving a, b. Taking the first match would leave b, a,
    // which the recorded order would reveal.
    EXPECT_TRUE(list.remove(D(&a, &Recorder::First)));  // a fresh delegate, same target and method
    list.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First", "b.First"}));
}

TEST_F(MulticastTest, RemovingWhatIsNotThereChangesNothing) {
    list += D(&a, &Recorder::First);
    EXPECT_FALSE(list.remove(D(&b, &Recorder::First)));
    EXPECT_FALSE(list.remove(D(&a, &Recorder::Second)));
    // A new lambda equals nothing stored, so this is a miss too, and like the others it returns
    // false without throwing.
    EXPECT_FALSE(list.remove([] {}));
    EXPECT_EQ(list.size(), 1u);
    list.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First"}));
}

// An invocation works through the handlers present when it began. Changes made by a handler alter
// the list at once, but not the round in progress.
TEST_F(MulticastTest, ChangesDuringACallTakeEffectOnTheNextCall) {
    D lateHandler(&b, &Recorder::Second);
    bool added = false;
    list += [&] {
        calls.push_back("adder");
        // The flag keeps the second round from adding the handler again.
        if (!added) list += lateHandler;  // not called in this round
        added = true;
    };
    list += [&] {
        calls.push_back("remover");
        list -= D(&a, &Recorder::First);  // still called in this round
    };
    list += D(&a, &Recorder::First);

    list.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "remover", "a.First"}));
    calls.clear();
    // The first round appended b.Second and removed a.First, so the list is now adder, remover,
    // b.Second. The remover finds nothing to remove this time, which is harmless.
    list.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "remover", "b.Second"}));
}

TEST_F(MulticastTest, AnExceptionStopsTheRestAndReachesTheCaller) {
    list += D(&a, &Recorder::First);
    list += [] { throw std::runtime_error("handler failed"); };
    list += D(&b, &Recorder::First);
    EXPECT_THROW(list.invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First"}));
    // The throw ends the round before b is reached, but the list keeps its three handlers and can
    // be invoked again.
    EXPECT_EQ(list.size(), 3u);
}

TEST(Multicast, EveryHandlerGetsTheSameArgumentObject) {
    MulticastDelegate<void(const std::vector<int>&)> list;
    std::vector<const std::vector<int>*> seen;
    for (int i = 0; i < 2; ++i) list += [&seen](const std::vector<int>& v) { seen.push_back(&v); };
    const std::vector<int> message{1, 2, 3};
    list.invoke(message);
    // Comparing addresses, not contents, shows that the argument is passed on by reference without
    // a copy for each handler.
    EXPECT_EQ(seen, (std::vector<const std::vector<int>*>{&message, &message}));
}

// A component target, unlike the plain Recorder, has a lifetime managed by the scene.
struct Listener : platform::Cloneable<Listener> {
    int calls = 0;
    void Hear() { ++calls; }
};

// A component that never unsubscribed must not be reached once it is gone.
TEST(Delegate, AComponentTargetIsSkippedOnceDestroyed) {
    kktest::TestEngine app;
    app.addScene(0, "Empty");
    app.loadScene(0);
    auto object = platform::scenes().createObject("Listener");
    Listener& listener = object->addComponent<Listener>();
    Delegate<void()> hear(&listener, &Listener::Hear);
    EXPECT_EQ(hear, Delegate<void()>::bind<&Listener::Hear>(&listener));

    hear();
    EXPECT_EQ(listener.calls, 1);

    // Holding the memory allows the counter to be read after destruction, so a count that stays at
    // 2 proves the call was skipped.
    auto kept = listener.ref<Listener>().lock();  // memory stays, the component is destroyed
    platform::scenes().destroy(*object);
    hear();  // destroy is deferred: still alive this frame
    EXPECT_EQ(kept->calls, 2);
    // The step carries out the deferred destruction, so the next call must do nothing.
    app->step();
    hear();
    EXPECT_EQ(kept->calls, 2);
    kept.reset();
    hear();  // and freed: nothing is touched (the sanitizer build checks this)
}

}  // namespace
