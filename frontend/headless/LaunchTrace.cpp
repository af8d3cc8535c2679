/*
 * Prints a named wall-clock timestamp to stderr; the environment is read on the first call only,
 * and an unset, empty or 0-leading value disables the output.
 */
#include "frontend/headless/LaunchTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace LaunchTrace {

void mark(const char* phase) {
    static const bool enabled = [] {
        const char* v = std::getenv("KK_LAUNCH_TRACE");
        return v && *v && *v != '0';
    }();
    if (!enabled) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "launch-phase %s %lld\n", phase,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

}  // namespace LaunchTrace
