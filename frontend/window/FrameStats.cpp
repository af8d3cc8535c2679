/*
 * Summarises recorded frame times, kept in seconds and printed in milliseconds. With no frames the
 * rate, the mean and the percentiles are 0 rather than a division by zero.
 */
#include "frontend/window/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

double FrameStats::totalSeconds() const {
    return std::accumulate(frames_.begin(), frames_.end(), 0.0);
}

double FrameStats::framesPerSecond() const {
    const double t = totalSeconds();
    return t > 0.0 ? static_cast<double>(frames_.size()) / t : 0.0;
}

double FrameStats::percentile(double fraction) const {
    if (frames_.empty()) return 0.0;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    // With 50 frames, 0.95 gives 47.5 and so index 47; 1.0 gives 50, which min brings back to 49,
    // the slowest frame.
    const size_t i = std::min(sorted.size() - 1,
                              static_cast<size_t>(fraction * static_cast<double>(sorted.size())));
    return sorted[i];
}

std::string FrameStats::summary() const {
    char text[200];
    const double mean =
        frames_.empty() ? 0.0 : totalSeconds() / static_cast<double>(frames_.size());
    std::snprintf(text, sizeof text,
                  "%zu frames, %.2f ms of work each on average: %.1f frames per second (95%% of "
                  "frames within %.2f ms, "
                  "slowest %.2f ms)",
                  frames_.size(), mean * 1000.0, framesPerSecond(), percentile(0.95) * 1000.0,
                  percentile(1.0) * 1000.0);
    return text;
}
