#pragma once

#include <string>
#include <vector>

// A line chart drawn as inline SVG: for each run a median line over a shaded band (10th to
// 90th percentile), minutes along the bottom, the value up the side, with round-number ticks.
class SvgChart {
  public:
    struct Band {
        std::string runClass;  // CSS class of the run: "main" or "compare"
        std::vector<double> minutes;
        std::vector<double> low, median, high;
    };

    static constexpr int kWidth = 460;
    static constexpr int kHeight = 230;

    // `id` names the series (the page's check script reports charts by it).
    static std::string draw(const std::string& id, const std::vector<Band>& bands);

    // Round steps (1, 2 or 5 times a power of ten) covering 0..top in about `count` steps.
    static double tickStep(double top, int count);
    static std::string number(double v);  // short: 1.2k, 3.4M, 12, 0.5
};
