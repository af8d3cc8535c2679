/*
 * Scans the kernel's status text for the resident and peak sizes and formats them in MiB.
 */
#include "frontend/headless/ProcessMemory.h"

#include <fstream>
#include <iomanip>
#include <sstream>

namespace {

// "VmHWM:	   12345 kB" -> 12345.
std::optional<long long> kibOf(const std::string& line, const std::string& field) {
    // A line shorter than the field simply fails to match.
    if (line.compare(0, field.size(), field) != 0) return std::nullopt;
    std::istringstream in(line.substr(field.size()));
    long long value = 0;
    std::string unit;
    // Another unit is refused, since the value is passed on as KiB without conversion.
    if (!(in >> value >> unit) || unit != "kB") return std::nullopt;
    return value;
}

}  // namespace

std::optional<ProcessMemory> ProcessMemory::Read() {
    std::ifstream status("/proc/self/status");
    if (!status) return std::nullopt;
    std::optional<long long> rss, hwm;
    for (std::string line; std::getline(status, line);) {
        if (auto v = kibOf(line, "VmRSS:")) rss = v;
        if (auto v = kibOf(line, "VmHWM:")) hwm = v;
    }
    // Both values are required, so a result never carries a default zero for a missing line.
    if (!rss || !hwm) return std::nullopt;
    return ProcessMemory{*rss, *hwm};
}

std::string ProcessMemory::Describe() const {
    std::ostringstream out;
    // Dividing by 1024 turns KiB into MiB: 11264 gives 11.0.
    out << std::fixed << std::setprecision(1) << "Memory: peak resident "
        << static_cast<double>(peakResidentKiB) / 1024.0 << " MiB (VmHWM), resident now "
        << static_cast<double>(residentKiB) / 1024.0 << " MiB (VmRSS)";
    return out.str();
}
