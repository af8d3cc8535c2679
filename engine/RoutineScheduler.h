#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Routine.h"
#include "platform/Time.h"

namespace engine {

// Runs the routines of every component: starts them inline, resumes each at frame stage 5 once
// its wait is over, and frees the frames of routines that ended, were stopped or lost their owner.
class RoutineScheduler final : public platform::Routines {
  public:
    explicit RoutineScheduler(const platform::Time& time) : time_(time) {}
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    platform::RoutineHandle start(platform::Component& owner, platform::Routine routine) override;
    void stopAll(const platform::Component& owner) override;
    int runningCount() const override;
    std::uint64_t changes() const override { return changes_; }

    // Frame stage 5: resumes, in start order, the routines whose wait is over. Routines started
    // during this call wait for the next frame.
    void tick();
    // Frees every routine frame without resuming it (engine shutdown).
    void clear();

  protected:
    void stopTask(platform::detail::RoutineTask& task) override;

  private:
    using Task = platform::detail::RoutineTask;
    bool ownerGone(const Task& t) const;
    bool waitOver(Task& t, long long frame, double gameClock, double realClock);
    void resume(Task& t);
    void settle(Task& t);  // after a resume: report an escaped exception, free a finished frame
    void finish(Task& t);

    const platform::Time& time_;
    std::vector<std::shared_ptr<Task>> tasks_;
    size_t finishedCount_ = 0;
    std::uint64_t changes_ = 0;
    bool ticking_ = false;
};

}  // namespace engine
