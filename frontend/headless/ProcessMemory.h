#pragma once

#include <optional>
#include <string>

// The resident memory of this process as the kernel counts it (/proc/self/status), for
// `--report-memory` and the benchmarks.
struct ProcessMemory {
    long long residentKiB = 0;      // VmRSS: resident now
    long long peakResidentKiB = 0;  // VmHWM: the highest resident size so far

    // nullopt where /proc/self/status cannot be read or lacks the two lines.
    static std::optional<ProcessMemory> Read();
    // "Memory: peak resident 12.3 MiB (VmHWM), resident now 11.0 MiB (VmRSS)".
    std::string Describe() const;
};
