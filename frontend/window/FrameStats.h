#pragma once

#include <string>
#include <vector>

// Frame times of a window run, for --report-fps: the work of each frame (events, step, drawing,
// presenting; not the wait for the display), the rate that work allows, and how steady it was.
class FrameStats {
  public:
    void add(double seconds) { frames_.push_back(seconds); }
    size_t count() const { return frames_.size(); }
    double totalSeconds() const;
    double framesPerSecond() const;
    // The frame time below which `fraction` of the frames fall (0.95: the 95th percentile).
    double percentile(double fraction) const;
    std::string summary() const;

  private:
    std::vector<double> frames_;
};
