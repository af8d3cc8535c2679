/*
 * Runs coroutine routines on an engine that is stepped by hand, so expectations can name the exact
 * frame of a resume. The fixture loads a scene with one Host in it; a test starts a routine on
 * that owner, advances frames, then reads the recorded steps, the handle or the engine's running
 * count. Frame lifetime is seen from outside through a shared flag that a guard inside the
 * coroutine sets when it is destroyed. The tests go from waits to stopping, owner teardown,
 * nesting, exceptions and shutdown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "support/TestEngine.h"

namespace {

using platform::NextFrame;
using platform::Routine;
using platform::RoutineHandle;
using platform::WaitRealSeconds;
using platform::WaitSeconds;
using platform::WaitUntil;

using kktest::frameNow;

// Sets a flag when the coroutine frame holding it is freed.
struct FrameGuard {
    // Shared with the test, so it can be read after the coroutine is gone. Null means nobody is
    // watching, and the destructor then does nothing.
    std::shared_ptr<bool> freed;
    ~FrameGuard() {
        if (freed) *freed = true;
    }
};

// A component whose member routines record what they do in its own log, so a resume after the
// owner was freed would show up under AddressSanitizer.
class Host : public platform::Component {
  public:
    std::vector<std::string> steps;

    // The size of steps tells where the routine is: 1 while it waits, 2 once it has resumed. It
    // uses this after the wait, so the owner has to live as long as the routine can resume.
    Routine Steps(float seconds) {
        steps.push_back("begin");
        co_await WaitSeconds{seconds};
        steps.push_back("after wait");
    }
    // Loops without end, so its frame is released only from outside: by a stop, by the owner's
    // teardown, by engine shutdown, or by dropping a Routine that was not started.
    Routine ForeverEachFrame(std::shared_ptr<bool> freed) {
        // A local of the body, so it exists only once the body has begun. A frame freed before its
        // first run releases the parameter but sets no flag.
        FrameGuard guard{std::move(freed)};
        for (;;) {
            co_await NextFrame{};
            steps.push_back("frame " + std::to_string(frameNow()));
        }
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.addScene(0, "Routines");
        // The load comes before the host is made, because loading a scene replaces the objects
        // that are not marked persistent.
        app.loadScene(0);
        object = platform::scenes().createObject("host");
        host = &object->addComponent<Host>();
    }
    engine::Engine& engine() { return app.engine(); }
    bool loggedError(const std::string& fragment) {
        return engine().local().log().contains(platform::LogLevel::Error, fragment);
    }

    // Declared first and therefore destroyed last, after the handle to the object below.
    kktest::TestEngine app;
    platform::Ref<platform::SceneObject> object;
    // Owned by the scene object, not by the fixture. It dangles once that object has been torn
    // down.
    Host* host = nullptr;
};

TEST_F(RoutineTest, StartRunsUpToTheFirstWaitInsideTheCall) {
    RoutineHandle h = platform::startRoutine(*host, host->Steps(0.05f));
    EXPECT_EQ(host->steps, std::vector<std::string>{"begin"});
    EXPECT_TRUE(h.running());
    // Two frames add up to about 0.033 s, still short of the wait.
    engine().runFrames(2);
    EXPECT_EQ(host->steps.size(), 1u);
    engine().step();  // 3 frames of 1/60 s reach 0.05 s
    EXPECT_EQ(host->steps.back(), "after wait");
    EXPECT_FALSE(h.running());
    EXPECT_EQ(engine().routines().runningCount(), 0);
}

TEST_F(RoutineTest, RoutineWithoutWaitEndsInsideTheStartCall) {
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine
    // frame, while captures stay in the lambda object and are lost with it.
    auto quick = [](Host* h) -> Routine {
        h->steps.push_back("all at once");
        // The body has no wait, so this keyword is what makes the lambda a coroutine.
        co_return;
    };
    RoutineHandle h = platform::startRoutine(*host, quick(host));
    EXPECT_EQ(host->steps, std::vector<std::string>{"all at once"});
    EXPECT_FALSE(h.running());
}

struct TimedCase {
    // Becomes part of the test name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    bool realTime;
    float seconds;
    // Multiplies the game time of a frame: at 2.0 a 1/60 s frame counts as 1/30 s, so a wait of
    // 0.1 s takes 3 frames.
    float timeScale;
    long long expectedFrames;  // frames after the start frame until the routine resumes
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(RoutineWaitTest, ResumesInTheFirstFrameWhoseAccumulatedTimeReachesTheWait) {
    const TimedCase c = GetParam();
    platform::time().setTimeScale(c.timeScale);
    // Stays negative until the routine resumes, which is also what keeps the loop below going.
    long long resumedAt = -1;
    auto wait = [](TimedCase timed, long long* resumed) -> Routine {
        if (timed.realTime)
            co_await WaitRealSeconds{timed.seconds};
        else
            co_await WaitSeconds{timed.seconds};
        *resumed = frameNow();
    };
    const long long startFrame = frameNow();
    platform::startRoutine(*host, wait(c, &resumedAt));
    // The limit turns a wait that does not end into a failed expectation instead of a hang. The
    // slowest case needs 60 frames.
    for (int i = 0; i < 400 && resumedAt < 0; ++i) engine().step();
    EXPECT_EQ(resumedAt - startFrame, c.expectedFrames);
}

// The expected count is the wait divided by the frame's scaled time, rounded up, and at least 1.
// At half speed 0.5 s grows by 1/120 s per frame, which gives 60; 0.02 s is longer than one frame
// of 0.0167 s, which gives 2. Real-time waits leave the scale out, so 0.1 s is 6 frames even at
// scale 0.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(TimedCase{"Game", false, 0.5f, 1.0f, 30},
                                           TimedCase{"GameHalfSpeed", false, 0.5f, 0.5f, 60},
                                           TimedCase{"GameDoubleSpeed", false, 0.1f, 2.0f, 3},
                                           TimedCase{"ZeroIsNextFrame", false, 0.0f, 1.0f, 1},
                                           TimedCase{"NegativeIsNextFrame", false, -1.0f, 1.0f, 1},
                                           TimedCase{"BetweenFramesRoundsUp", false, 0.02f, 1.0f,
                                                     2},
                                           TimedCase{"RealIgnoresScale", true, 0.1f, 0.25f, 6},
                                           TimedCase{"RealWhilePaused", true, 0.1f, 0.0f, 6}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RoutineTest, GameSecondsDoNotPassWhileTheTimeScaleIsZero) {
    platform::time().setTimeScale(0.0f);
    RoutineHandle h = platform::startRoutine(*host, host->Steps(0.1f));
    // Two seconds of real time, of which none may count towards the wait. The full 0.1 s is still
    // due afterwards, hence the 6 frames below.
    engine().runFrames(120);
    EXPECT_EQ(host->steps.size(), 1u);
    platform::time().setTimeScale(1.0f);
    engine().runFrames(6);
    EXPECT_EQ(host->steps.back(), "after wait");
}

TEST_F(RoutineTest, UnevenFrameTimesStillMeetTheWait) {
    // 0.1 + 0.1 + 0.1 does not add up to 0.3f in floating point; the wait must not slip a frame.
    platform::startRoutine(*host, host->Steps(0.3f));
    engine().step(0.1);
    engine().step(0.1);
    // The rounding must not be absorbed so generously that the wait ends a frame early, at 0.2 s.
    EXPECT_EQ(host->steps.size(), 1u);
    engine().step(0.1);
    EXPECT_EQ(host->steps.back(), "after wait");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    auto freed = std::make_shared<bool>(false);
    const long long start = frameNow();
    platform::startRoutine(*host, host->ForeverEachFrame(freed));
    engine().runFrames(3);
    // Nothing is recorded for the start frame, since the start call only runs up to the first
    // wait.
    EXPECT_EQ(host->steps, (std::vector<std::string>{"frame " + std::to_string(start + 1),
                                                     "frame " + std::to_string(start + 2),
                                                     "frame " + std::to_string(start + 3)}));
}

TEST_F(RoutineTest, WaitStartedDuringAFrameDoesNotCountThatFrame) {
    // A component that starts a routine from its every-frame step: that frame's time has passed.
    struct Starter : platform::Component {
        long long startedAt = -1, resumedAt = -1;
        void update() override {
            // Without this check each update would start another routine and overwrite the
            // recorded start frame.
            if (startedAt >= 0) return;
            startedAt = frameNow();
            platform::startRoutine(*this, Wait());
        }
        Routine Wait() {
            // One frame's worth of time: if the starting frame were counted too, the wait would
            // already be over when it began.
            co_await WaitSeconds{1.0f / 60.0f};
            resumedAt = frameNow();
        }
    };
    auto& s = platform::scenes().createObject("starter")->addComponent<Starter>();
    engine().runFrames(4);
    ASSERT_GE(s.startedAt, 0);
    EXPECT_EQ(s.resumedAt, s.startedAt + 1);
}

TEST_F(RoutineTest, WaitUntilContinuesAtOnceWhenTrueAndOtherwiseWhenItBecomesTrue) {
    bool gate = false;
    auto gated = [](Host* h, bool* open) -> Routine {
        co_await WaitUntil{[] { return true; }};
        h->steps.push_back("passed open gate");
        // The predicate holds a pointer, so it sees the later change of the test's variable; a
        // copied value would stay false.
        co_await WaitUntil{[open] { return *open; }};
        h->steps.push_back("passed gate " + std::to_string(frameNow()));
    };
    platform::startRoutine(*host, gated(host, &gate));
    EXPECT_EQ(host->steps, std::vector<std::string>{"passed open gate"});
    engine().runFrames(5);
    EXPECT_EQ(host->steps.size(), 1u);
    gate = true;
    engine().step();
    EXPECT_EQ(host->steps.back(), "passed gate " + std::to_string(frameNow()));
}

TEST_F(RoutineTest, StopThroughTheHandleFreesTheFrameAndNeverResumes) {
    auto freed = std::make_shared<bool>(false);
    RoutineHandle h = platform::startRoutine(*host, host->ForeverEachFrame(freed));
    engine().runFrames(2);
    // The routine is suspended here, so its frame can be freed inside the call, and the flag is
    // set without another step.
    h.stop();
    EXPECT_TRUE(*freed);
    EXPECT_FALSE(h.running());
    engine().runFrames(3);
    EXPECT_EQ(host->steps.size(), 2u);
    h.stop();  // a second stop is harmless
}

TEST_F(RoutineTest, StoppingItselfTakesEffectAtTheNextWait) {
    auto selfStop = [](Host* h, RoutineHandle* self) -> Routine {
        co_await NextFrame{};
        // A coroutine may not be destroyed while it is executing, so a stop from within can only
        // take hold when the body suspends again.
        self->stop();
        h->steps.push_back("still runs to its wait");
        co_await NextFrame{};
        h->steps.push_back("never");
    };
    // Declared on its own because the coroutine receives its address. The pointer is first used
    // after a frame has passed, when the assignment below is done.
    RoutineHandle h;
    h = platform::startRoutine(*host, selfStop(host, &h));
    engine().runFrames(3);
    EXPECT_EQ(host->steps, std::vector<std::string>{"still runs to its wait"});
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    auto freed = std::make_shared<bool>(false);
    RoutineHandle h = platform::startRoutine(*host, host->ForeverEachFrame(freed));
    engine().step();
    // Only requests the teardown, which happens at the end of the next step.
    platform::scenes().destroy(*object);
    engine().step();  // the owner still reads present during this frame: the routine runs once more
    EXPECT_EQ(host->steps.size(), 2u);
    EXPECT_FALSE(object);
    host = nullptr;  // freed with its object
    engine().runFrames(3);
    // Looked at after several more frames, so the test does not fix the exact frame in which the
    // memory goes.
    EXPECT_TRUE(*freed);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(engine().routines().runningCount(), 0);
}

TEST_F(RoutineTest, StartingOnADestroyedOwnerRunsNothing) {
    auto keep = host->ref<Host>().lock();  // keep the memory to call through after teardown
    platform::scenes().destroy(*object);
    engine().step();
    // Calling the member only creates the coroutine. Its body would begin in the start call, which
    // turns the destroyed owner away, so not even "begin" is written.
    RoutineHandle h = platform::startRoutine(*keep, keep->Steps(0.1f));
    EXPECT_TRUE(keep->steps.empty());
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, StopAllRoutinesStopsOnlyThatOwner) {
    auto& other = platform::scenes().createObject("other")->addComponent<Host>();
    auto freedA = std::make_shared<bool>(false), freedB = std::make_shared<bool>(false),
         freedC = std::make_shared<bool>(false);
    platform::startRoutine(*host, host->ForeverEachFrame(freedA));
    platform::startRoutine(*host, host->ForeverEachFrame(freedB));
    RoutineHandle c = platform::startRoutine(other, other.ForeverEachFrame(freedC));
    engine().step();
    // Takes effect inside the call: both flags are checked with no step in between.
    platform::stopAllRoutines(*host);
    EXPECT_TRUE(*freedA);
    EXPECT_TRUE(*freedB);
    EXPECT_FALSE(*freedC);
    EXPECT_TRUE(c.running());
    engine().step();
    EXPECT_EQ(other.steps.size(), 2u);
}

Routine Inner(std::vector<std::string>* log, std::shared_ptr<bool> freed, bool fail) {
    // Lives in the nested frame, so the flag reports on that frame and not on the one awaiting it.
    FrameGuard guard{std::move(freed)};
    log->push_back("inner start");
    co_await WaitSeconds{0.05f};
    // Thrown after a wait, so it leaves a resumed coroutine and still has to find its way to the
    // one awaiting it.
    if (fail) throw std::runtime_error("inner failed");
    log->push_back("inner end " + std::to_string(frameNow()));
}

Routine Outer(std::vector<std::string>* log, std::shared_ptr<bool> innerFreed, bool innerFails) {
    log->push_back("outer start");
    try {
        // Runs the nested routine at once up to its first wait and suspends this one until it
        // ends. An exception from it comes out of this expression, so an ordinary try block
        // catches it.
        co_await Inner(log, std::move(innerFreed), innerFails);
    } catch (const std::exception& e) {
        log->push_back(std::string("outer caught ") + e.what());
    }
    log->push_back("outer after inner " + std::to_string(frameNow()));
    // Placed after the try statement because the language forbids co_await inside a catch handler.
    co_await NextFrame{};
    log->push_back("outer end");
}

TEST_F(RoutineTest, NestedRoutineRunsInsideAndTheOuterContinuesWhenItEnds) {
    std::vector<std::string> log;
    auto freed = std::make_shared<bool>(false);
    const long long start = frameNow();
    RoutineHandle h = platform::startRoutine(*host, Outer(&log, freed, false));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    // The inner wait of 0.05 s ends in the third frame and the outer routine goes on in that same
    // frame; its own wait needs the fourth.
    engine().runFrames(4);
    const std::string f = std::to_string(start + 3);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end " + f,
                                             "outer after inner " + f, "outer end"}));
    EXPECT_TRUE(*freed);
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, ExceptionOfANestedRoutineReachesTheOuterOne) {
    std::vector<std::string> log;
    platform::startRoutine(*host, Outer(&log, nullptr, true));
    engine().runFrames(5);
    // Protects the index below. The full log on this path has five entries.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2], "outer caught inner failed");
    EXPECT_EQ(log.back(), "outer end");
}

TEST_F(RoutineTest, StoppingTheOuterRoutineFreesTheNestedOne) {
    std::vector<std::string> log;
    auto freed = std::make_shared<bool>(false);
    RoutineHandle h = platform::startRoutine(*host, Outer(&log, freed, false));
    engine().step();
    h.stop();
    EXPECT_TRUE(*freed);
    engine().runFrames(5);
    // Freeing the frames unwinds their locals but resumes nothing, so neither the catch block nor
    // the lines after it write to the log.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, ExceptionEndsThatRoutineOnlyAndIsLogged) {
    auto failing = [](Host* h) -> Routine {
        co_await NextFrame{};
        h->steps.push_back("before throw");
        throw std::runtime_error("key flight went wrong");
    };
    auto freed = std::make_shared<bool>(false);
    RoutineHandle bad = platform::startRoutine(*host, failing(host));
    // Due in the same frame as the failing routine, which shows that the exception does not keep
    // others from being resumed.
    RoutineHandle good = platform::startRoutine(*host, host->ForeverEachFrame(freed));
    engine().runFrames(3);
    EXPECT_FALSE(bad.running());
    EXPECT_TRUE(good.running());
    EXPECT_TRUE(loggedError("key flight went wrong"));
    EXPECT_EQ(host->steps.size(), 4u);  // "before throw" plus three frames of the other routine
}

TEST_F(RoutineTest, ExceptionBeforeTheFirstWaitIsLoggedInsideTheStartCall) {
    auto failing = [](Host*) -> Routine {
        throw std::runtime_error("failed at once");
        // Not reached, but it makes the lambda a coroutine. In a plain function the exception
        // would escape before the start call was entered.
        co_return;
    };
    RoutineHandle h = platform::startRoutine(*host, failing(host));
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(loggedError("failed at once"));
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsInlineAndWaitsForItsOwnFrames) {
    auto child = [](Host* h) -> Routine {
        h->steps.push_back("child " + std::to_string(frameNow()));
        co_await NextFrame{};
        h->steps.push_back("child again " + std::to_string(frameNow()));
    };
    auto parent = [](Host* h, Routine (*make)(Host*)) -> Routine {
        co_await NextFrame{};
        // The child writes its first entry before this call returns. Its wait counts from the
        // current frame, so it resumes one frame later and not again in this one.
        platform::startRoutine(*h, make(h));
        h->steps.push_back("parent after start");
    };
    const long long start = frameNow();
    platform::startRoutine(*host, parent(host, +child));
    engine().runFrames(2);
    EXPECT_EQ(host->steps,
              (std::vector<std::string>{"child " + std::to_string(start + 1), "parent after start",
                                        "child again " + std::to_string(start + 2)}));
}

TEST_F(RoutineTest, UnstartedRoutineFreesItsFrame) {
    auto freed = std::make_shared<bool>(false);
    // The body does not run here, so no guard exists to set the flag. Moving the pointer in leaves
    // the frame as its only owner, and expiry then proves the frame was destroyed.
    std::weak_ptr<bool> held = freed;
    { Routine r = host->ForeverEachFrame(std::move(freed)); }
    EXPECT_TRUE(held.expired());  // the parameter copy in the frame is gone with the frame
}

TEST_F(RoutineTest, EngineShutdownFreesWaitingFrames) {
    auto freed = std::make_shared<bool>(false);
    platform::startRoutine(*host, host->ForeverEachFrame(freed));
    // Happens while the routine is suspended in its loop; the flag is shared with the test and so
    // survives the engine.
    app.relaunch();
    EXPECT_TRUE(*freed);
}

}  // namespace
