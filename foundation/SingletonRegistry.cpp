/*
 * Keeps one process-wide list of reset functions behind a mutex and runs them in order of first
 * registration. Entries stay after ResetAll, which matters because a singleton class registers
 * only once per process.
 */
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Kestrune::Core {

namespace {

struct Entries {
    std::mutex lock;
    std::vector<SingletonRegistry::ResetFunction> resets;
};

Entries& entries() {
    static Entries e;  // built on first use, so registration from any static context is safe
    return e;
}

}  // namespace

void SingletonRegistry::Register(ResetFunction reset) {
    Entries& e = entries();
    std::lock_guard<std::mutex> guard(e.lock);
    if (std::find(e.resets.begin(), e.resets.end(), reset) == e.resets.end())
        e.resets.push_back(reset);
}

void SingletonRegistry::ResetAll() {
    Entries& e = entries();
    std::vector<ResetFunction> resets;
    {
        std::lock_guard<std::mutex> guard(e.lock);
        resets = e.resets;
    }
    // Runs on the copy with the lock released, so a reset could call Register without deadlocking
    // on the non-recursive mutex.
    for (ResetFunction reset : resets) reset();
}

std::size_t SingletonRegistry::Count() {
    Entries& e = entries();
    std::lock_guard<std::mutex> guard(e.lock);
    return e.resets.size();
}

}  // namespace Kestrune::Core
