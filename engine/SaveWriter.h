#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// Runs the save store's work on its file in the order it was handed over: on a thread of its
// own, so a commit's wait for the disk never holds up a frame, or inline (at once, on the
// caller's thread) where a build has no threads, such as the browser's.
class SaveWriter {
  public:
    enum class Mode { Thread, Inline };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr Mode kBuildMode = Mode::Inline;
#else
    static constexpr Mode kBuildMode = Mode::Thread;
#endif

    explicit SaveWriter(Mode mode = kBuildMode);
    ~SaveWriter();  // runs what is still queued, then joins
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues `job` behind everything handed over before it. Without `wakeThread` the thread
    // is not woken for it: for a job that the caller is about to wait for (and so runs itself).
    void post(std::function<void()> job, bool wakeThread = true);
    // Returns once every job posted so far has run (running the ones still queued itself).
    void wait();
    // Runs what is queued and ends the thread; later jobs run inline.
    void stop();

    Mode mode() const {
        return mode_;
    }

  private:
    void run();
    void runOne(std::unique_lock<std::mutex>& lock);  // the first queued job; the lock is held

    Mode mode_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a job came, or stop
    std::condition_variable idle_;  // a job ended
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;  // a job is being run now, by the thread or by a waiter
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
