/*
 * Turns the recorded games of a simulation run into an HTML page and a JSON summary. Writing the
 * page first loads the run from its folder, and a second run when one is given for comparison,
 * then builds the text in memory and saves it. Tables and charts are computed from the loaded
 * games on each call, with no state kept between them. The statistics rest on one quantile
 * function, in which an infinite time stands for a milestone a game never reached. The table and
 * chart helpers take the compared run as a pointer that may be null, and leave out its part when
 * it is.
 */
#include "simulation/SimulationReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "simulation/SvgChart.h"

namespace fs = std::filesystem;

namespace {

// Stands for the time of a milestone that was not reached: it sorts behind every real time, so
// quantiles need no separate count of the games that missed it.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Upper limit of the span the key figures look at; keyFigures() shortens it when the longest game
// is shorter.
constexpr double kHorizonMinutes = 60.0;
// A milestone counts as a new kind when its name starts with this prefix and ends with the suffix
// below; keyFigures() measures the waits between such milestones. The text must match the recorded
// names exactly, or no unlock is found.
const std::string kUnlockPrefix = "kind ";
const std::string kUnlockSuffix = " unlocked";

// Ties a column name, as the games recorded it, to the caption of its chart.
struct SeriesInfo {
    const char* column;
    const char* title;
};

// The charts in page order; a column the games recorded that is not listed here comes after
// them under its own name.
const SeriesInfo kSeries[] = {
    {"dollars", "Dollars (balance)"},
    {"next_slot_price", "Price of the next locked slot (0: all bought)"},
    {"slots_left", "Locked slots left"},
    {"unlocked_kinds", "Kinds unlocked"},
    {"lowest_dealt_kind", "Lowest kind dealt (key index)"},
    {"highest_key_on_board", "Highest key on the board (key index)"},
    {"merges", "Slots merged (total)"},
    {"combos", "Combos: merges of several slots at once (total)"},
    {"boxes_opened", "Boxes opened (total)"},
    {"box_money", "Dollars from boxes (total)"},
    {"slots_bought", "Slots bought (total)"},
    {"slot_money", "Dollars spent on slots (total)"},
    {"get_key_presses", "Get-key presses (total)"},
    {"get_key_money", "Dollars spent on get-key presses (total)"},
    {"shuffles", "Shuffles (total)"},
    {"actions", "Taps and clicks in the minute"},
    {"idle_seconds", "Seconds in the minute with nothing sensible to do"},
    {"gems", "Gems (balance)"},
};

// Goes through the text once, character by character, so an ampersand it has just written is not
// escaped again. Quotes are replaced too, which lets the result stand inside a double-quoted
// attribute as well as between tags.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Rounds to whole seconds before splitting, so 59.6 gives 1:00 and not 0:60. Minutes do not roll
// over into hours: 3725 seconds read 62:05. An empty or infinite value becomes the words for a
// missed milestone.
std::string clock(std::optional<double> seconds) {
    if (!seconds || !std::isfinite(*seconds)) return "not reached";
    const long long s = std::llround(*seconds);
    return fmt::format("{}:{:02}", s / 60, s % 60);
}

// Median (or another quantile) of per-game times where a game that never got there counts as
// later than any that did: with fewer than that share of games there, the answer is "not reached".
std::optional<double> timeQuantile(std::vector<double> times, double p) {
    // quantile() answers 0 for an empty list, which would read as a milestone reached at the very
    // start.
    if (times.empty()) return std::nullopt;
    const double q = SimulationReport::quantile(std::move(times), p);
    // Exactly half the games is not enough for a median when their count is even: with times 40
    // and infinity the median falls between the two, quantile() gives infinity and the result is
    // empty.
    if (!std::isfinite(q)) return std::nullopt;
    return q;
}

// The first entry with the name wins if a game holds it more than once.
std::optional<double> milestoneTime(const GameSeries& game, const std::string& name) {
    for (const auto& m : game.milestones)
        if (m.name == name) return m.seconds;
    return std::nullopt;
}

// Gives one entry per game, infinity for those without the milestone, so the size of the result is
// the number of games and the shares taken from it are shares of the whole run.
std::vector<double> milestoneTimes(const SimulationRunData& run, const std::string& name) {
    std::vector<double> times;
    for (const auto& g : run.games) times.push_back(milestoneTime(g, name).value_or(kInf));
    return times;
}

// Length of the longest game, read from the first cell of its last row, which holds the minute.
// Games without rows are passed over; if none has rows the length is 0.
double gameMinutes(const SimulationRunData& run) {
    double longest = 0.0;
    for (const auto& g : run.games)
        if (!g.rows.empty()) longest = std::max(longest, g.rows.back()[0]);
    return longest;
}

// The value of a column at the end of a minute (the last row up to it).
std::optional<double> valueAt(const GameSeries& game, int column, double minute) {
    // Stays empty when the game has no row up to the minute, so that callers can tell this from a
    // recorded 0.
    std::optional<double> v;
    for (const auto& row : game.rows) {
        // Rows must be in ascending order of minute, since the search stops at the first later
        // one. The small tolerance keeps a row whose minute differs from the limit by rounding
        // only.
        if (row[0] > minute + 1e-9) break;
        // Cell 0 of a row is the minute, so the value of column n is in cell n + 1. The other
        // readers of rows in this code use the same shift.
        v = row[static_cast<size_t>(column) + 1];
    }
    return v;
}

// Games that lack the column, or have no row that early, are left out and do not count as 0. If no
// game is left, the result is 0 from quantile(). A game that ended before the minute contributes
// its last value.
double medianAt(const SimulationRunData& run, const std::string& column, double minute) {
    std::vector<double> values;
    for (const auto& g : run.games)
        if (const int c = g.column(column); c >= 0)
            if (const auto v = valueAt(g, c, minute)) values.push_back(*v);
    return SimulationReport::quantile(values, 0.5);
}

SvgChart::Band bandOf(const SimulationRunData& run, const std::string& column,
                      const std::string& runClass) {
    // Gathers the values of all games under their minute; the map also puts the minutes in
    // ascending order for the chart. Games that ended earlier are absent from the later minutes,
    // so the quantiles there cover fewer games.
    std::map<double, std::vector<double>> byMinute;
    for (const auto& g : run.games) {
        const int c = g.column(column);
        // A negative index means this game did not record the column. If none did, the band comes
        // back with its class set and no points.
        if (c < 0) continue;
        for (const auto& row : g.rows) byMinute[row[0]].push_back(row[static_cast<size_t>(c) + 1]);
    }
    SvgChart::Band band;
    band.runClass = runClass;
    // The four vectors grow together, so the same index in each belongs to the same minute.
    // quantile() sorts a copy, which is why the values can be passed three times.
    for (auto& [minute, values] : byMinute) {
        band.minutes.push_back(minute);
        band.low.push_back(SimulationReport::quantile(values, 0.1));
        band.median.push_back(SimulationReport::quantile(values, 0.5));
        band.high.push_back(SimulationReport::quantile(values, 0.9));
    }
    return band;
}

// Returns pairs of column name and title. Columns from either run are included, so a series that
// only the compared run recorded still gets a chart.
std::vector<std::pair<std::string, std::string>> chartList(const SimulationRunData& run,
                                                           const SimulationRunData* compare) {
    std::vector<std::pair<std::string, std::string>> list;
    std::set<std::string> recorded;
    for (const auto* r : {&run, compare})
        if (r)
            for (const auto& g : r->games)
                for (const auto& c : g.columns) recorded.insert(c);
    std::set<std::string> listed;
    for (const auto& s : kSeries) {
        listed.insert(s.column);
        if (recorded.count(s.column)) list.emplace_back(s.column, s.title);
    }
    // The set yields the remaining names in alphabetical order, which keeps the page layout the
    // same from one call to the next.
    for (const auto& c : recorded)
        if (!listed.count(c)) list.emplace_back(c, c);
    return list;
}

// The main and compare rules go with the run classes page() gives to the bands, and meet and miss
// with the verdicts in keyFiguresTable(). Renaming a class in one place only loses its colour
// without any error.
const char* kStyle = R"(
body { font-family: sans-serif; margin: 24px; color: #1d2330; background: #fafbfc; }
h1 { font-size: 22px; margin-bottom: 4px; }
h2 { font-size: 17px; margin-top: 28px; }
.legend span { display: inline-block; margin-right: 18px; }
.swatch { display: inline-block; width: 22px; height: 10px; margin-right: 6px; vertical-align: middle; }
.swatch.main { background: #2f6fd6; } .swatch.compare { background: #e07b1f; }
.charts { display: flex; flex-wrap: wrap; gap: 14px; }
figure.chart { margin: 0; padding: 8px; background: #fff; border: 1px solid #dde1e8; border-radius: 6px; }
figcaption { font-size: 13px; font-weight: bold; margin-bottom: 4px; }
svg .grid { stroke: #e7eaf0; stroke-width: 1; }
svg .axis { stroke: #8a92a3; stroke-width: 1; }
svg .tick, svg .axis-name { font-size: 10px; fill: #5a6275; }
svg .band.main { fill: #2f6fd6; fill-opacity: 0.18; stroke: none; }
svg .band.compare { fill: #e07b1f; fill-opacity: 0.18; stroke: none; }
svg .median { fill: none; stroke-width: 2; }
svg .median.main { stroke: #2f6fd6; } svg .median.compare { stroke: #e07b1f; stroke-dasharray: 5 3; }
table { border-collapse: collapse; background: #fff; font-size: 13px; }
th, td { border: 1px solid #dde1e8; padding: 4px 8px; text-align: right; }
th:first-child, td:first-child { text-align: left; }
td.miss { color: #b3261e; font-weight: bold; }
td.meet { color: #1e7b34; }
)";

// Runs in the browser: every chart must have been laid out with a visible median line. The
// result is left on <body> for whoever opened the page (the report test reads it).
const char* kCheckScript = R"(
window.addEventListener('load', function () {
  var charts = document.querySelectorAll('svg.chart-svg');
  var drawn = 0, missing = [];
  charts.forEach(function (svg) {
    var box = svg.getBoundingClientRect();
    var lines = svg.querySelectorAll('path.median');
    var ok = box.width > 0 && box.height > 0 && lines.length > 0;
    lines.forEach(function (line) {
      var b = line.getBBox();
      if (!(line.getTotalLength() > 0) || !(b.width > 0 || b.height > 0)) ok = false;
    });
    if (ok) drawn++; else missing.push(svg.getAttribute('data-series'));
  });
  document.body.setAttribute('data-charts', String(charts.length));
  document.body.setAttribute('data-charts-drawn', String(drawn));
  document.body.setAttribute('data-charts-missing', missing.join(' '));
});
)";

// Needs runs with at least one game asked for, as load() ensures; the last seed is worked out from
// that count.
std::string parametersTable(const SimulationRunData& run, const SimulationRunData* compare) {
    std::ostringstream out;
    out << "<table class=\"parameters\"><tr><th></th><th>this run</th>"
        << (compare ? "<th>compared run</th>" : "") << "</tr>";
    // Takes a function instead of a value so that one definition of a row serves both runs. Values
    // are escaped because they include paths; the row name is written as it stands and must be
    // valid HTML.
    const auto row = [&](const char* name, auto value) {
        out << "<tr><td>" << name << "</td><td>" << escape(value(run)) << "</td>";
        if (compare) out << "<td>" << escape(value(*compare)) << "</td>";
        out << "</tr>";
    };
    // The first number is what the run was asked for, the second the games actually loaded, so the
    // two differ when seeds failed.
    row("games", [](const SimulationRunData& r) {
        return fmt::format("{} ({} finished)", r.info.games, r.games.size());
    });
    // Seeds are consecutive: a first seed of 5 with 3 games reads 5 to 7, failed seeds included.
    row("seeds", [](const SimulationRunData& r) {
        return fmt::format("{} to {}", r.info.firstSeed,
                           r.info.firstSeed + static_cast<std::uint64_t>(r.info.games - 1));
    });
    row("simulated seconds per game",
        [](const SimulationRunData& r) { return fmt::format("{:g}", r.info.seconds); });
    row("content folder", [](const SimulationRunData& r) { return r.info.contentDir.string(); });
    row("processes", [](const SimulationRunData& r) { return std::to_string(r.info.jobs); });
    row("wall clock",
        [](const SimulationRunData& r) { return fmt::format("{:.1f} s", r.info.wallSeconds); });
    row("finished at", [](const SimulationRunData& r) { return r.info.finishedAt; });
    row("games that failed", [](const SimulationRunData& r) {
        std::string seeds;
        for (auto s : r.info.failed) {
            if (!seeds.empty()) seeds += ' ';
            seeds += std::to_string(s);
        }
        return seeds.empty() ? std::string("none") : seeds;
    });
    row("report folder", [](const SimulationRunData& r) { return r.dir.string(); });
    out << "</table>";
    return out.str();
}

std::string keyFiguresTable(const SimulationRunData& run, const SimulationRunData* compare) {
    const SimulationKeyFigures a = SimulationReport::keyFigures(run);
    // The compared figures are worked out once here and kept for all the rows; without a compared
    // run the optional stays empty.
    const std::optional<SimulationKeyFigures> b =
        compare ? std::optional<SimulationKeyFigures>(SimulationReport::keyFigures(*compare))
                : std::nullopt;
    std::ostringstream out;
    out << fmt::format("<p>Medians over the games, within the first {:g} simulated minutes.</p>",
                       a.horizonMinutes);
    out << "<table class=\"key-figures\"><tr><th>figure</th><th>target</th><th>this run</th>"
        << (compare ? "<th>compared run</th>" : "") << "</tr>";
    // Each row passes two functions: one formats the figure, the other judges it against the
    // target. The target column is only text, so a changed limit must be edited both there and in
    // the judging function.
    const auto row = [&](const char* name, const char* target, auto text, auto meets) {
        out << "<tr><td>" << name << "</td><td>" << target << "</td>";
        // Turns the optional into a pointer that is null when there is no compared run, so one
        // loop fills either one or two cells.
        for (const SimulationKeyFigures* f : {&a, b ? &*b : nullptr}) {
            if (!f) continue;
            const int verdict = meets(*f);  // 1 meets, 0 misses, -1 no target
            out << "<td"
                << (verdict == 1   ? " class=\"meet\""
                    : verdict == 0 ? " class=\"miss\""
                                   : "")
                << ">" << escape(text(*f)) << "</td>";
        }
        out << "</tr>";
    };
    using F = SimulationKeyFigures;
    // The optional is tested before its value is read, so a milestone without a median time counts
    // as a miss.
    row(
        "first box opened", "within 0:30", [](const F& f) { return clock(f.firstBoxSeconds); },
        [](const F& f) { return f.firstBoxSeconds && *f.firstBoxSeconds <= 30.0 ? 1 : 0; });
    row(
        "first merge", "", [](const F& f) { return clock(f.firstMergeSeconds); },
        [](const F&) { return -1; });
    row(
        "first locked slot bought", "within 5:00",
        [](const F& f) { return clock(f.firstSlotSeconds); },
        [](const F& f) { return f.firstSlotSeconds && *f.firstSlotSeconds <= 300.0 ? 1 : 0; });
    // The figure is in minutes while clock() takes seconds: 6.5 minutes become 390 seconds and
    // read 6:30. The tolerance stops rounding from the division by 60 from turning a wait of
    // exactly 6 minutes into a miss.
    row(
        "longest wait for a new kind", "at most 6:00",
        [](const F& f) { return clock(f.longestUnlockWaitMinutes * 60.0); },
        [](const F& f) { return f.longestUnlockWaitMinutes <= 6.0 + 1e-9 ? 1 : 0; });
    row(
        "kinds unlocked at the end of the span", "",
        [](const F& f) { return fmt::format("{:g}", f.kindsUnlocked); },
        [](const F&) { return -1; });
    // The median can be a fraction: with one game at 0 and another at 1 it is 0.5, which already
    // misses the target.
    row(
        "minutes without a single action", "none",
        [](const F& f) { return fmt::format("{:g}", f.minutesWithoutAction); },
        [](const F& f) { return f.minutesWithoutAction == 0.0 ? 1 : 0; });
    row(
        "most seconds with nothing sensible to do in one minute", "",
        [](const F& f) { return fmt::format("{:.1f}", f.mostIdleSecondsInAMinute); },
        [](const F&) { return -1; });
    row(
        "Dollars at the end of the span", "",
        [](const F& f) { return SvgChart::number(f.dollarsAtHorizon); },
        [](const F&) { return -1; });
    row(
        "locked slots left at the end of the span", "",
        [](const F& f) { return fmt::format("{:g}", f.slotsLeftAtHorizon); },
        [](const F&) { return -1; });
    row(
        "Dollars at the end of the games", "",
        [](const F& f) { return SvgChart::number(f.dollarsAtEnd); }, [](const F&) { return -1; });
    out << "</table>";
    return out.str();
}

std::string milestonesTable(const SimulationRunData& run, const SimulationRunData* compare) {
    // Every milestone either run reached, in the order of this run's median time.
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto* r : {&run, compare})
        if (r)
            for (const auto& g : r->games)
                for (const auto& m : g.milestones)
                    if (seen.insert(m.name).second) names.push_back(m.name);
    // Ties are settled in steps: this run's median, the compared run's median, the earliest time
    // in any game of this run, then the name. The later steps matter for milestones that have no
    // median in either run, where both medians are infinite. The run must hold at least one game,
    // because the smallest element is read without a check.
    const auto sortKey = [&](const std::string& name) {
        const double own = timeQuantile(milestoneTimes(run, name), 0.5).value_or(kInf);
        const double other =
            compare ? timeQuantile(milestoneTimes(*compare, name), 0.5).value_or(kInf) : kInf;
        std::vector<double> all = milestoneTimes(run, name);
        return std::make_tuple(own, other, *std::min_element(all.begin(), all.end()), name);
    };
    std::vector<std::tuple<double, double, double, std::string>> order;
    for (const auto& n : names) order.push_back(sortKey(n));
    std::sort(order.begin(), order.end());

    std::ostringstream out;
    out << "<table "
           "class=\"milestones\"><tr><th>milestone</th><th>games</th><th>10%</th><th>median</"
           "th><th>90%</th>";
    if (compare) out << "<th>compared: games</th><th>10%</th><th>median</th><th>90%</th>";
    out << "</tr>";
    for (const auto& entry : order) {
        const std::string& name = std::get<3>(entry);
        out << "<tr><td>" << escape(name) << "</td>";
        for (const auto* r : {&run, compare}) {
            if (!r) continue;
            const std::vector<double> times = milestoneTimes(*r, name);
            // Counts the games that got there, shown against all games, such as 3/5.
            const auto reached = std::count_if(times.begin(), times.end(),
                                               [](double t) { return std::isfinite(t); });
            out << "<td>" << reached << "/" << times.size() << "</td>";
            // With times 10, 20 and 30 and two games that never got there, the cells read 0:14,
            // 0:30 and the words for not reached: the 90% point lies among the infinite entries.
            for (double p : {0.1, 0.5, 0.9})
                out << "<td>" << clock(timeQuantile(times, p)) << "</td>";
        }
        out << "</tr>";
    }
    out << "</table>";
    return out.str();
}

}  // namespace

// Takes the values by copy because it sorts them. Infinite entries are allowed and give an
// infinite result wherever the quantile falls on one or has to be interpolated towards one.
double SimulationReport::quantile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Position in the sorted list, counted from 0. For 10, 20, 30, 40 and p = 0.5 it is 1.5, so
    // the result lies halfway between 20 and 30, at 25.
    const double at = std::clamp(p, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    // Held at the last index, so p = 1 does not read past the end.
    const size_t above = std::min(values.size() - 1, below + 1);
    const double part = at - static_cast<double>(below);
    // Must come before the arithmetic below: two infinite neighbours would be subtracted, and an
    // infinite gap multiplied by a part of 0, and both give NaN.
    if (part == 0.0 || values[below] == values[above]) return values[below];
    if (!std::isfinite(values[above])) return values[above];
    return values[below] + (values[above] - values[below]) * part;
}

// Clears `run` first, so nothing from an earlier load remains. On failure it may be left partly
// filled and should not be used.
bool SimulationReport::load(const fs::path& dir, SimulationRunData& run, std::string& error) {
    run = SimulationRunData{};
    run.dir = dir;
    if (!SimulationRunInfo::read(dir, run.info, error)) return false;
    const std::set<std::uint64_t> failed(run.info.failed.begin(), run.info.failed.end());
    // Walks the seeds upwards from the first, which is what puts the games in seed order. Seeds
    // listed as failed are skipped; for any other seed, a series that cannot be read fails the
    // whole load.
    for (int i = 0; i < run.info.games; ++i) {
        const std::uint64_t seed = run.info.firstSeed + static_cast<std::uint64_t>(i);
        if (failed.count(seed)) continue;
        std::optional<GameSeries> game = SimulatedGame::read(dir / "games", seed, error);
        if (!game) return false;
        run.games.push_back(std::move(*game));
    }
    // The tables depend on at least one game, so a run in which every seed failed is refused here.
    if (run.games.empty()) {
        error = dir.string() + ": the run has no finished game";
        return false;
    }
    return true;
}

// Computes one number per game and then takes the median over the games, so a single odd game has
// little influence.
SimulationKeyFigures SimulationReport::keyFigures(const SimulationRunData& run) {
    SimulationKeyFigures f;
    const double length = gameMinutes(run);
    f.horizonMinutes = std::min(kHorizonMinutes, length);
    const double horizon = f.horizonMinutes;
    // These names are looked up literally. If the recorded name of a milestone changes, nothing
    // fails here: the figure simply becomes empty.
    f.firstBoxSeconds = timeQuantile(milestoneTimes(run, "first box opened"), 0.5);
    f.firstMergeSeconds = timeQuantile(milestoneTimes(run, "first merge"), 0.5);
    f.firstSlotSeconds = timeQuantile(milestoneTimes(run, "slot 1 bought"), 0.5);

    std::vector<double> waits, idleMinutes, worstIdle;
    for (const auto& g : run.games) {
        // Gaps between unlocks, from the start to the end of the span.
        std::vector<double> unlocks{0.0};
        // The length test comes before the suffix comparison because the start position is a
        // subtraction of unsigned sizes, which would wrap around for a short name. Unlocks after
        // the horizon are left out.
        for (const auto& m : g.milestones)
            if (m.name.rfind(kUnlockPrefix, 0) == 0 && m.name.size() > kUnlockSuffix.size() &&
                m.name.compare(m.name.size() - kUnlockSuffix.size(), kUnlockSuffix.size(),
                               kUnlockSuffix) == 0 &&
                m.seconds / 60.0 <= horizon)
                unlocks.push_back(m.seconds / 60.0);
        // The end of the span closes the last gap, so a long stretch without a new kind at the end
        // counts too. With unlocks at 4 and 15 minutes and a horizon of 60, the gaps are 4, 11 and
        // 45, and 45 is kept. A game without unlocks gets the whole horizon.
        unlocks.push_back(horizon);
        // Puts the unlocks in order of time, so the differences below are between neighbours and
        // not negative.
        std::sort(unlocks.begin(), unlocks.end());
        double longest = 0.0;
        for (size_t i = 1; i < unlocks.size(); ++i)
            longest = std::max(longest, unlocks[i] - unlocks[i - 1]);
        waits.push_back(longest);

        const int actions = g.column("actions");
        const int idle = g.column("idle_seconds");
        double without = 0.0, worst = 0.0;
        // Each row stands for one minute, so adding 1 per row without actions counts minutes. A
        // game that did not record a column keeps 0 for that figure and still takes part in the
        // median.
        for (const auto& row : g.rows) {
            if (row[0] > horizon + 1e-9) break;
            if (actions >= 0 && row[static_cast<size_t>(actions) + 1] == 0.0) without += 1.0;
            if (idle >= 0) worst = std::max(worst, row[static_cast<size_t>(idle) + 1]);
        }
        idleMinutes.push_back(without);
        worstIdle.push_back(worst);
    }
    f.longestUnlockWaitMinutes = quantile(waits, 0.5);
    f.minutesWithoutAction = quantile(idleMinutes, 0.5);
    f.mostIdleSecondsInAMinute = quantile(worstIdle, 0.5);
    f.kindsUnlocked = medianAt(run, "unlocked_kinds", horizon);
    f.dollarsAtHorizon = medianAt(run, "dollars", horizon);
    f.slotsLeftAtHorizon = medianAt(run, "slots_left", horizon);
    // Uses the length of the longest game and not the horizon; for shorter games valueAt()
    // supplies their last balance.
    f.dollarsAtEnd = medianAt(run, "dollars", length);
    return f;
}

// Builds the whole page as text without touching the disk. Folder names, titles and column names
// are escaped on the way in, while the style, the script and the finished tables go in as they
// are.
std::string SimulationReport::page(const SimulationRunData& run, const SimulationRunData* compare) {
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        << "<title>kestrune-keys balance simulation</title><style>" << kStyle
        << "</style></head><body>\n";
    out << "<h1>Balance simulation</h1>\n";
    out << fmt::format(
        "<p>{} autoplay game(s) of {:g} simulated seconds each, from fresh saves{}.</p>\n",
        run.games.size(), run.info.seconds, compare ? ", beside a compared run" : "");
    out << "<p class=\"legend\"><span><i class=\"swatch main\"></i>this run: "
        << escape(run.info.contentDir.string()) << "</span>";
    if (compare)
        out << "<span><i class=\"swatch compare\"></i>compared run: "
            << escape(compare->info.contentDir.string()) << "</span>";
    out << "<span>lines: median over the games; shaded: 10th to 90th percentile</span></p>\n";
    out << "<h2>Key figures</h2>\n" << keyFiguresTable(run, compare) << "\n";
    out << "<h2>Series</h2>\n<div class=\"charts\">\n";
    // Each chart gets this run's band first and the compared one after it. A series recorded by
    // only one of the runs leaves the other with an empty band.
    for (const auto& [column, title] : chartList(run, compare)) {
        std::vector<SvgChart::Band> bands{bandOf(run, column, "main")};
        if (compare) bands.push_back(bandOf(*compare, column, "compare"));
        out << "<figure class=\"chart\"><figcaption>" << escape(title) << "</figcaption>"
            << SvgChart::draw(escape(column), bands) << "</figure>\n";
    }
    out << "</div>\n<h2>Milestones</h2>\n<p>Time from the first look at the board; a game that "
           "never got there "
           "counts as later than all that did.</p>\n"
        << milestonesTable(run, compare) << "\n";
    out << "<h2>Run</h2>\n" << parametersTable(run, compare) << "\n";
    out << "<p>Each game's series: <code>games/&lt;seed&gt;.csv</code>, its milestones: "
           "<code>games/&lt;seed&gt;-milestones.csv</code>.</p>\n";
    out << "<script>" << kCheckScript << "</script>\n</body></html>\n";
    return out.str();
}

// Both runs are loaded before the page is opened for writing, so a failed load leaves an existing
// page untouched. The summary comes last: if it cannot be written, the result is false although
// the new page is already there.
bool SimulationReport::writePage(const fs::path& dir, const std::optional<fs::path>& compare,
                                 const fs::path& page, std::string& error) {
    SimulationRunData run;
    if (!load(dir, run, error)) return false;
    SimulationRunData other;
    if (compare && !load(*compare, other, error)) return false;
    {
        std::ofstream out(page);
        // The class name is needed because the parameter `page` hides the method of the same name.
        out << SimulationReport::page(run, compare ? &other : nullptr);
        // A stream that failed to open stays in its failed state, so this one test covers opening
        // as well as writing.
        if (!out.flush()) {
            error = "cannot write " + page.string();
            return false;
        }
    }
    const SimulationKeyFigures f = keyFigures(run);
    // A milestone without a median time becomes null in the JSON, which keeps it apart from a time
    // of 0.
    const auto opt = [](const std::optional<double>& v) {
        return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
    };
    // Holds this run's figures only, with or without a compared run.
    nlohmann::json j{{"horizonMinutes", f.horizonMinutes},
                     {"firstBoxSeconds", opt(f.firstBoxSeconds)},
                     {"firstMergeSeconds", opt(f.firstMergeSeconds)},
                     {"firstSlotSeconds", opt(f.firstSlotSeconds)},
                     {"longestUnlockWaitMinutes", f.longestUnlockWaitMinutes},
                     {"kindsUnlocked", f.kindsUnlocked},
                     {"minutesWithoutAction", f.minutesWithoutAction},
                     {"mostIdleSecondsInAMinute", f.mostIdleSecondsInAMinute},
                     {"dollarsAtHorizon", f.dollarsAtHorizon},
                     {"slotsLeftAtHorizon", f.slotsLeftAtHorizon},
                     {"dollarsAtEnd", f.dollarsAtEnd}};
    // Goes into the run's own folder, wherever the page itself was written.
    std::ofstream summary(dir / "summary.json");
    summary << j.dump(2) << "\n";
    if (!summary.flush()) {
        error = "cannot write " + (dir / "summary.json").string();
        return false;
    }
    return true;
}
