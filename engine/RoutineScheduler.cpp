#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/FailureReport.h"
#include "platform/Component.h"

namespace engine {

using platform::detail::WaitKind;

namespace {

std::string ownerName(const platform::detail::RoutineTask& t) {
    if (t.ownerLife.expired() || t.owner->isDestroyed()) return "a destroyed component";
    return t.owner->typeName();
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    clear();
}

platform::RoutineHandle RoutineScheduler::start(platform::Component& owner,
                                                platform::Routine routine) {
    auto frame = routine.release();
    if (!frame) return {};
    std::weak_ptr<const platform::Component> life = owner.weak_from_this();
    if (life.expired() || owner.isDestroyed()) {
        frame.destroy();  // an owner that is gone (or was never placed in a scene) runs nothing
        return {};
    }
    auto task = std::make_shared<Task>();
    task->root = frame;
    task->leaf = frame;
    task->scheduler = this;
    task->owner = &owner;
    task->ownerLife = std::move(life);
    frame.promise().task = task.get();
    tasks_.push_back(task);
    resume(*task);  // up to its first wait, inside this call
    return platform::RoutineHandle(task);
}

void RoutineScheduler::stopAll(const platform::Component& owner) {
    // Stopping frees frames whose destructors may start routines; walk by index.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task* t = tasks_[i].get();
        if (t->owner == &owner && !t->finished) stopTask(*t);
    }
}

int RoutineScheduler::runningCount() const {
    int n = 0;
    for (auto& t : tasks_)
        if (!t->finished && !t->stopRequested && !ownerGone(*t)) ++n;
    return n;
}

void RoutineScheduler::stopTask(Task& t) {
    if (t.finished) return;
    if (t.running) {
        t.stopRequested = true;  // it is executing right now; freed when it next suspends
        ++changes_;
        return;
    }
    finish(t);
}

bool RoutineScheduler::ownerGone(const Task& t) const {
    // expired() plus the teardown flag: no reference count traffic per routine per frame.
    return t.ownerLife.expired() || t.owner->isDestroyed();
}

bool RoutineScheduler::waitOver(Task& t, long long frame, double gameClock, double realClock) {
    switch (t.wait) {
        case WaitKind::GameSeconds:
            return t.waitFrame < frame && gameClock >= t.wakeAt;
        case WaitKind::RealSeconds:
            return t.waitFrame < frame && realClock >= t.wakeAt;
        case WaitKind::NextFrame:
            return t.waitFrame < frame;
        case WaitKind::Until:
            try {
                return !t.until || t.until();
            } catch (...) {
                reportFailure("Routine of " + ownerName(t) +
                              " ended by an exception in its wait condition: " +
                              exceptionText(std::current_exception()));
                finish(t);
                return false;
            }
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::resume(Task& t) {
    t.wait = WaitKind::None;
    t.until = nullptr;
    t.running = true;
    t.leaf.resume();
    t.running = false;
    settle(t);
}

void RoutineScheduler::settle(Task& t) {
    if (t.finished) return;
    if (t.root.done()) {
        if (t.error)
            reportFailure("Routine of " + ownerName(t) +
                          " ended by an exception: " + exceptionText(t.error));
        finish(t);
    } else if (t.stopRequested) {
        finish(t);
    }
}

void RoutineScheduler::finish(Task& t) {
    if (t.finished) return;
    t.finished = true;
    ++finishedCount_;
    ++changes_;
    t.until = nullptr;
    t.error = nullptr;
    // Destroying the frame runs the destructors of its locals, which may call back into us;
    // the finished flag above keeps that from freeing it twice.
    auto frame = std::exchange(t.root, {});
    t.leaf = {};
    if (frame) frame.destroy();
}

void RoutineScheduler::tick() {
    if (ticking_) return;
    ticking_ = true;
    const long long frame = time_.frameCount();
    const double gameClock = time_.time();
    const double realClock = time_.unscaledTime();
    const size_t n = tasks_.size();  // routines started from here on wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Task* t = tasks_[i].get();  // tasks are heap-stable; the vector may grow below
        if (t->finished) continue;
        if (ownerGone(*t)) {
            finish(*t);
            continue;
        }
        if (waitOver(*t, frame, gameClock, realClock) && !t->finished) resume(*t);
    }
    ticking_ = false;
    if (finishedCount_ > 0) {
        tasks_.erase(
            std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->finished; }),
            tasks_.end());
        finishedCount_ = 0;
    }
}

void RoutineScheduler::clear() {
    // Frames freed here may stop or start others; repeat until nothing is left.
    while (!tasks_.empty()) {
        auto tasks = std::move(tasks_);
        tasks_.clear();
        for (auto& t : tasks) finish(*t);
    }
    finishedCount_ = 0;
}

}  // namespace engine
