#pragma once

#include <cstdint>
#include <filesystem>

#include "frontend/headless/LaunchOptions.h"

namespace kktest {

// A launch of the shipped game on a save folder of the test's own, with a fixed seed (the same
// game every run) and the log kept off the terminal.
inline LaunchOptions gameLaunch(const std::filesystem::path& saveDir, std::uint64_t seed) {
    LaunchOptions o;
    o.saveDir = saveDir;
    o.contentDir = KK_SOURCE_CONTENT_DIR;
    o.seed = seed;
    o.seedGiven = true;
    o.quiet = true;
    return o;
}

}  // namespace kktest
