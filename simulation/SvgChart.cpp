/*
 * Turns bands of per-minute values into one SVG string. draw first scans the bands for the largest
 * minute and value, rounds the value axis up to whole tick steps, and then writes grid, labels and
 * axes before the band and median paths, so the data is painted over the grid. Scale turns data
 * into pixels for all of these parts, so both of its maxima have to be final before the first
 * coordinate is written.
 */
#include "simulation/SvgChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr double kLeft = 52.0, kRight = 10.0, kTop = 10.0, kBottom = 30.0;

// SVG counts y downward, so y() subtracts from the bottom edge: value 0 lands on 230 - 30 = 200
// and yMax on 10. A maximum that is not positive puts every point at the origin instead of
// dividing by zero.
struct Scale {
    double xMax = 1.0, yMax = 1.0;
    double x(double minute) const {
        return kLeft + (SvgChart::kWidth - kLeft - kRight) * (xMax > 0.0 ? minute / xMax : 0.0);
    }
    double y(double value) const {
        return SvgChart::kHeight - kBottom -
               (SvgChart::kHeight - kTop - kBottom) * (yMax > 0.0 ? value / yMax : 0.0);
    }
};

// A path step: its command letter and the point.
std::string step(const char* command, double x, double y) {
    return fmt::format("{}{:.1f},{:.1f}", command, x, y);
}

}  // namespace

double SvgChart::tickStep(double top, int count) {
    // Written as a negation so that NaN is turned away too; `top <= 0.0` would let it through to
    // log10.
    if (!(top > 0.0) || count < 1) return 1.0;
    const double raw = top / count;
    // For top 90 and count 4, raw is 22.5 and power 10; 10 and 20 are too small, so the step is
    // 50.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    // Reached only when rounding in log10 or pow leaves even 10 * power a hair below raw.
    return 10.0 * power;
}

std::string SvgChart::number(double v) {
    const double a = std::fabs(v);
    // Rounding in tenths of the unit keeps one decimal: 1234567 gives 12.3, then 12, then 1.2M.
    if (a >= 1e6) return fmt::format("{:g}M", std::round(v / 1e5) / 10.0);
    if (a >= 1e4) return fmt::format("{:g}k", std::round(v / 1e2) / 10.0);
    if (a >= 100.0 || v == std::round(v)) return fmt::format("{:.0f}", v);
    return fmt::format("{:g}", std::round(v * 10.0) / 10.0);
}

std::string SvgChart::draw(const std::string& id, const std::vector<Band>& bands) {
    Scale s;
    s.xMax = 0.0;
    s.yMax = 0.0;
    for (const Band& b : bands) {
        for (double m : b.minutes) s.xMax = std::max(s.xMax, m);
        for (double v : b.high) s.yMax = std::max(s.yMax, v);
        for (double v : b.median) s.yMax = std::max(s.yMax, v);
    }
    if (s.xMax <= 0.0) s.xMax = 1.0;
    const double yStep = tickStep(s.yMax > 0.0 ? s.yMax : 1.0, 4);
    // The 1e-9 keeps a maximum that already sits on a tick from gaining a step through rounding
    // error. The outer max leaves one step when all values are zero.
    s.yMax = std::max(yStep, std::ceil(s.yMax / yStep - 1e-9) * yStep);
    const double xStep = std::max(1.0, tickStep(s.xMax, 6));

    std::ostringstream out;
    out << fmt::format(
        R"(<svg class="chart-svg" data-series="{}" xmlns="http://www.w3.org/2000/svg" )"
        R"(viewBox="0 0 {} {}" width="{}" height="{}" role="img">)",
        id, kWidth, kHeight, kWidth, kHeight);
    out << R"(<g class="axes">)";
    // The small allowance keeps the top tick when repeated adding has drifted just past yMax.
    for (double v = 0.0; v <= s.yMax + yStep * 1e-6; v += yStep) {
        out << fmt::format(
            R"(<line class="grid" x1="{:.1f}" x2="{:.1f}" y1="{:.1f}" y2="{:.1f}"/>)", kLeft,
            kWidth - kRight, s.y(v), s.y(v));
        out << fmt::format(
            R"(<text class="tick" x="{:.1f}" y="{:.1f}" text-anchor="end">{}</text>)", kLeft - 5.0,
            s.y(v) + 4.0, number(v));
    }
    for (double m = 0.0; m <= s.xMax + xStep * 1e-6; m += xStep)
        out << fmt::format(
            R"(<text class="tick" x="{:.1f}" y="{:.1f}" text-anchor="middle">{}</text>)", s.x(m),
            kHeight - kBottom + 15.0, number(m));
    out << fmt::format(
        R"(<text class="axis-name" x="{:.1f}" y="{}" text-anchor="middle">minutes</text>)",
        (kLeft + kWidth - kRight) / 2.0, kHeight - 2);
    out << fmt::format(
        R"(<line class="axis" x1="{0:.1f}" x2="{0:.1f}" y1="{1:.1f}" y2="{2:.1f}"/>)", kLeft, kTop,
        kHeight - kBottom);
    out << fmt::format(
        R"(<line class="axis" x1="{0:.1f}" x2="{1:.1f}" y1="{2:.1f}" y2="{2:.1f}"/>)", kLeft,
        kWidth - kRight, kHeight - kBottom);
    out << "</g>";

    for (const Band& b : bands) {
        // Lists of unequal length are cut to the shortest, so no index below runs past an end.
        const size_t n = std::min({b.minutes.size(), b.low.size(), b.median.size(), b.high.size()});
        if (n == 0) continue;
        std::string area;
        for (size_t i = 0; i < n; ++i)
            area += step(i ? " L" : "M", s.x(b.minutes[i]), s.y(b.high[i]));
        // The outline ran forward along the high values and now returns along the low ones.
        // Testing before the decrement lets the unsigned index reach 0 without wrapping.
        for (size_t i = n; i-- > 0;) area += step(" L", s.x(b.minutes[i]), s.y(b.low[i]));
        area += " Z";
        out << fmt::format(R"(<path class="band {}" d="{}"/>)", b.runClass, area);
        std::string line = step("M", s.x(b.minutes[0]), s.y(b.median[0]));
        if (n == 1) line += " h6 h-12";  // one minute only: a short mark, so the line still shows
        for (size_t i = 1; i < n; ++i) line += step(" L", s.x(b.minutes[i]), s.y(b.median[i]));
        out << fmt::format(R"(<path class="median {}" d="{}"/>)", b.runClass, line);
    }
    out << "</svg>";
    return out.str();
}
