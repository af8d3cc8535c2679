/*
 * Turns the stop signals into a flag that the program polls: the outermost guard installs one
 * handler for them all and puts the previous handlers back when it ends.
 */
#include "frontend/headless/StopSignals.h"

#include <signal.h>

#include <iterator>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
int guards = 0;  // main thread only
struct sigaction previous[std::size(kStopSignals)];

extern "C" void onStopSignal(int signal) {
    // The number is stored before the flag, so whoever sees the flag set also finds its signal.
    stopSignal.store(signal);
    stopRequested.store(true);
}

}  // namespace

StopSignals::Guard::Guard() {
    if (guards++ > 0) return;
    owner_ = true;
    stopRequested.store(false);
    stopSignal.store(0);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &action, &previous[i]);
}

StopSignals::Guard::~Guard() {
    --guards;
    if (!owner_) return;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &previous[i], nullptr);
}

const std::atomic<bool>& StopSignals::flag() {
    return stopRequested;
}

int StopSignals::lastSignal() {
    return stopSignal.load();
}
