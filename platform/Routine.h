#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/Platform.h"
#include "platform/Time.h"

// Routines: procedures owned by a component that run across frames, written as C++20 coroutines.
//
//   platform::Routine Blink(int times) {
//       for (int i = 0; i < times; ++i) {
//           co_await platform::WaitSeconds{0.3f};
//           ...
//       }
//   }
//   platform::RoutineHandle h = platform::startRoutine(*this, Blink(3));
//
// Starting a routine runs it at once, inside the start call, up to its first wait. After that
// the engine resumes it at frame stage 5 (after the every-frame steps, before tweens) in the first
// frame in which its wait is over:
// - WaitSeconds{n}: the first frame in which the game time accumulated since the wait began is
//   >= n (time scale applies; 10 µs of slack absorbs float rounding). The frame in which the wait
//   began never counts, so WaitSeconds{0} (or a negative n) resumes in the next frame.
// - WaitRealSeconds{n}: the same in real seconds, ignoring the time scale.
// - NextFrame{}: the next frame.
// - WaitUntil{pred}: continues at once if pred() is already true, otherwise pred is checked at
//   every stage 5 and the routine resumes in the first one that finds it true.
// - co_await Other(args...): runs the other routine inside this one (it starts at once) and
//   continues when it has finished; an exception escaping it is rethrown here.
// A routine stops when its owner component is destroyed (it is never resumed again and its frame
// is freed), through its handle, or with stopAllRoutines(owner). An exception escaping a routine
// ends that routine only; it is logged as an error.
namespace platform {

class Component;
class Routines;
class Routine;

struct WaitSeconds {
    float seconds = 0.0f;
};
struct WaitRealSeconds {
    float seconds = 0.0f;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

namespace detail {

enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, NextFrame, Until };

// Book-keeping of one started routine, shared by the coroutine frames (which record their
// waits here) and the scheduler that resumes them. Handles see it through a weak pointer.
struct RoutineTask {
    std::coroutine_handle<> root;  // the started routine's frame, owned by the scheduler
    std::coroutine_handle<> leaf;  // innermost frame of a nested chain: the one to resume
    Routines* scheduler = nullptr;
    const Component* owner = nullptr;
    std::weak_ptr<const Component> ownerLife;
    WaitKind wait = WaitKind::None;
    long long waitFrame = 0;  // frame in which the current wait began
    double wakeAt = 0.0;      // game or real clock reading at which a timed wait is over
    std::function<bool()> until;
    std::exception_ptr error;  // what escaped the started routine, if anything
    bool running = false;      // inside a resume right now
    bool stopRequested = false;
    bool finished = false;
};

constexpr double kWaitSlack = 1e-5;

inline void beginTimedWait(RoutineTask& t, WaitKind kind, float seconds,
                           std::coroutine_handle<> leaf) {
    Time& clock = time();
    const double s = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    t.wait = kind;
    t.waitFrame = clock.frameCount();
    t.wakeAt =
        (kind == WaitKind::RealSeconds ? clock.unscaledTime() : clock.time()) + s - kWaitSlack;
    t.leaf = leaf;
}

}  // namespace detail

// The coroutine return type. A Routine that was never started or awaited frees its frame.
class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    // Hands the frame over (to the scheduler); this Routine is empty afterwards.
    Handle release() { return std::exchange(h_, {}); }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;

    struct TimedAwaiter {
        detail::WaitKind kind;
        float seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const noexcept {
            detail::beginTimedWait(*h.promise().task, kind, seconds, h);
        }
        void await_resume() const noexcept {}
    };
    struct FrameAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const noexcept {
            auto& t = *h.promise().task;
            t.wait = detail::WaitKind::NextFrame;
            t.waitFrame = time().frameCount();
            t.leaf = h;
        }
        void await_resume() const noexcept {}
    };
    struct UntilAwaiter {
        std::function<bool()> condition;
        bool await_ready() const { return !condition || condition(); }
        void await_suspend(Handle h) {
            auto& t = *h.promise().task;
            t.wait = detail::WaitKind::Until;
            t.waitFrame = time().frameCount();
            t.until = std::move(condition);
            t.leaf = h;
        }
        void await_resume() const noexcept {}
    };
    // Owns the awaited child frame for as long as the parent waits on it, so stopping the parent
    // frees the whole chain.
    struct NestedAwaiter {
        Handle child;
        explicit NestedAwaiter(Handle h) noexcept : child(h) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        ~NestedAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            promise_type& cp = child.promise();
            cp.task = parent.promise().task;
            cp.continuation = parent;
            return child;  // start the child now; it resumes the parent when it ends
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            promise_type& p = h.promise();
            if (p.continuation) return p.continuation;
            if (p.task) p.task->error = p.error;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

  public:
    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        TimedAwaiter await_transform(WaitSeconds w) const noexcept {
            return {detail::WaitKind::GameSeconds, w.seconds};
        }
        TimedAwaiter await_transform(WaitRealSeconds w) const noexcept {
            return {detail::WaitKind::RealSeconds, w.seconds};
        }
        FrameAwaiter await_transform(NextFrame) const noexcept { return {}; }
        UntilAwaiter await_transform(WaitUntil w) const { return {std::move(w.condition)}; }
        NestedAwaiter await_transform(Routine&& child) const noexcept {
            return NestedAwaiter(child.release());
        }
    };
};

// Handle to a started routine. Copyable; reads as not running once the routine has ended,
// was stopped, or its owner was destroyed.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : task_(std::move(task)) {}

    // Stops the routine. From inside the routine itself it takes effect at its next wait.
    inline void stop();
    bool running() const {
        auto t = task_.lock();
        return t && !t->finished && !t->stopRequested;
    }

  private:
    std::weak_ptr<detail::RoutineTask> task_;
};

// The routine scheduler (engine side). Game code uses the free functions below.
class Routines {
  public:
    virtual ~Routines() = default;
    virtual RoutineHandle start(Component& owner, Routine routine) = 0;
    virtual void stopAll(const Component& owner) = 0;
    // Number of routines that have not ended (for dumps and tests).
    virtual int runningCount() const = 0;
    // Moves whenever a routine ends or is stopped: while it stands still, every handle reads
    // running as it did.
    virtual std::uint64_t changes() const = 0;

  protected:
    friend class RoutineHandle;
    virtual void stopTask(detail::RoutineTask& task) = 0;
};

inline void RoutineHandle::stop() {
    if (auto t = task_.lock())
        if (!t->finished && t->scheduler) t->scheduler->stopTask(*t);
}

inline Routines& routines() {
    return *services().routines;
}

inline RoutineHandle startRoutine(Component& owner, Routine routine) {
    return routines().start(owner, std::move(routine));
}
inline void stopAllRoutines(const Component& owner) {
    routines().stopAll(owner);
}

}  // namespace platform
