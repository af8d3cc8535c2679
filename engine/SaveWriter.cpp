#include "engine/SaveWriter.h"

#include <utility>

#if !defined(__EMSCRIPTEN__)
#include "engine/ThreadCensus.h"
#endif

namespace engine {

SaveWriter::SaveWriter(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Thread) thread_ = std::thread([this] { run(); });
}

SaveWriter::~SaveWriter() {
    stop();
}

void SaveWriter::post(std::function<void()> job, bool wakeThread) {
    if (mode_ == Mode::Inline) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    if (wakeThread) wake_.notify_one();
}

void SaveWriter::wait() {
    if (mode_ == Mode::Inline) return;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (jobs_.empty() && !running_) return;
        if (running_) {
            idle_.wait(lock);
            continue;
        }
        // Whoever waits runs what is queued itself rather than waiting for the thread to wake
        // up for it: one job at a time either way, in order.
        runOne(lock);
    }
}

void SaveWriter::runOne(std::unique_lock<std::mutex>& lock) {
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    lock.unlock();
    job();
    lock.lock();
    running_ = false;
    idle_.notify_all();
    if (!jobs_.empty() || stopping_) wake_.notify_one();  // the thread, for its next job or stop
}

void SaveWriter::stop() {
    if (mode_ == Mode::Inline) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    mode_ = Mode::Inline;
}

void SaveWriter::run() {
#if !defined(__EMSCRIPTEN__)
    ThreadCensus::name("kk-save-writer");
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock,
                   [this] { return (stopping_ && !running_) || (!jobs_.empty() && !running_); });
        if (jobs_.empty()) break;  // stopping, with nothing left to write
        runOne(lock);
    }
    idle_.notify_all();
}

}  // namespace engine
