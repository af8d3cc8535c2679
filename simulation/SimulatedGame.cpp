/*
 * Plays one headless game under the autoplay policy and turns it into a table of minutes, which it
 * can save as CSV and load again. The play loop lets the driver tap or runs a plain frame, then
 * adds a row for each simulated minute that has passed. Milestones are collected once, after the
 * game has ended. Writing and reading share the file names derived from the seed and the same
 * column layout, so a change to one side needs the matching change to the other.
 */
#include "simulation/SimulatedGame.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/EngineLog.h"
#include "frontend/headless/AutoplayDriver.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/PlayerInput.h"
#include "frontend/headless/StopSignals.h"

namespace fs = std::filesystem;

namespace {

// getline yields no cell after a final comma, so that one is added by hand: "1,2," gives "1", "2"
// and an empty cell. Without it the cell count would not match the header. Quotes have no special
// meaning.
std::vector<std::string> splitCsvLine(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

// The whole text must be one finite number. "12x" fails because only two of its three characters
// are used, "nan" and "inf" fail the finite test, and empty or out-of-range text makes stod throw,
// which also ends as nullopt.
std::optional<double> number(const std::string& text) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Names in the files are the policy's own; a comma or line break in one would break the columns.
std::string cleanName(std::string name) {
    for (char& ch : name)
        if (ch == ',' || ch == '\n' || ch == '\r') ch = ' ';
    return name;
}

}  // namespace

// The result indexes columns, not a row: rows start with the minute, so the value belonging to
// column c is at row[c + 1]. With duplicate names the first one wins.
int GameSeries::column(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name) return static_cast<int>(i);
    return -1;
}

std::optional<GameSeries> SimulatedGame::play(const LaunchOptions& base, std::uint64_t seed,
                                              const fs::path& saveDir, const MinuteDone& onMinute,
                                              std::string& error) {
    LaunchOptions o = base;
    o.seed = seed;
    o.seedGiven = true;
    o.saveDir = saveDir;
    o.quiet = true;
    o.headless = true;
    o.autoplay = true;
    o.durableSaves = false;  // throw-away saves: committed, never waited for on the disk
    // The host made from these options plays a single game, so the request for a whole batch is
    // not handed on.
    o.simulate.reset();

    GameHost host(o);
    if (!host.boot()) {
        error = "the game could not start";
        return std::nullopt;
    }
    auto policy = platform::autoplay().createPolicy();
    if (!policy) {
        error = "no autoplay policy is registered in this build";
        return std::nullopt;
    }
    // Rounding matters because the quotient may land just beside a whole number. A step of 1/60 s
    // gives 3600 frames per minute, and truncation could make that 3599.
    const long long framesPerMinute = std::llround(60.0 / o.fixedStep);
    const long long totalFrames = o.frameLimit().value_or(0);
    host.setFrameLimit(totalFrames);

    GameSeries game;
    game.seed = seed;
    std::vector<double> lastTotals;  // running totals of the per-minute figures at the last row
    // The first call fixes the column names and their order; later calls match figures by position
    // alone, so the policy must keep its order. Per-minute figures arrive as running totals and
    // are stored as differences: totals of 10 and then 25 give rows with 10 and 15.
    const auto record = [&](double minute) {
        const std::vector<platform::AutoplayFigure> figures = policy->figures();
        if (game.columns.empty()) {
            for (const auto& f : figures) game.columns.push_back(cleanName(f.name));
            lastTotals.assign(figures.size(), 0.0);
        }
        std::vector<double> row{minute};
        for (size_t i = 0; i < figures.size() && i < game.columns.size(); ++i) {
            if (figures[i].perMinute) {
                row.push_back(figures[i].value - lastTotals[i]);
                lastTotals[i] = figures[i].value;
            } else {
                row.push_back(figures[i].value);
            }
        }
        // A row is always one longer than the columns, for the minute in front. Figures missing
        // from a later call become 0, and extra ones were already left out by the loop above.
        row.resize(game.columns.size() + 1, 0.0);
        game.rows.push_back(std::move(row));
    };

    PlayerInput input(host.input());
    AutoplayDriver driver(*policy, input);
    const auto frame = [&host] { host.frame(); };
    long long nextMinute = framesPerMinute;
    int minute = 0;
    while (!host.frameLimitReached() && !host.engine().quitRequested()) {
        if (StopSignals::requested()) {
            host.quit();
            error = "interrupted";
            return std::nullopt;
        }
        // A policy that has finished leaves the rest of the game to run without it.
        if (!driver.tap(frame)) host.frame();
        // Frames also run inside the driver's tap, so the count may step past a boundary or over
        // several at once. At 3600 frames per minute, a count of 3605 records minute 1 and moves
        // the boundary to 7200. A last minute that is not completed gets no row: 9000 frames leave
        // two.
        while (host.framesRun() >= nextMinute) {
            record(static_cast<double>(++minute));
            nextMinute += framesPerMinute;
            if (onMinute) onMinute();
        }
    }
    // Wrong designer data stops the game at its start: that game was never played, and its
    // empty series must not pass for one in the report.
    if (host.engine().exitCode() != 0) {
        error = "the game stopped on an error";
        const std::vector<engine::LogLine>& lines = host.engine().local().log().lines();
        // Searching backwards picks the latest error line, and only that one is added to the
        // message.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->level == platform::LogLevel::Error) {
                error += ": " + it->text;
                break;
            }
        host.quit();
        return std::nullopt;
    }
    host.quit();
    game.milestones = policy->milestones();
    // Milestone names go into a comma-separated file too, so they are cleaned like the column
    // names.
    for (auto& m : game.milestones) m.name = cleanName(m.name);
    return game;
}

fs::path SimulatedGame::seriesFile(const fs::path& gamesDir, std::uint64_t seed) {
    return gamesDir / (std::to_string(seed) + ".csv");
}

fs::path SimulatedGame::milestonesFile(const fs::path& gamesDir, std::uint64_t seed) {
    return gamesDir / (std::to_string(seed) + "-milestones.csv");
}

bool SimulatedGame::write(const GameSeries& game, const fs::path& gamesDir, std::string& error) {
    const fs::path series = seriesFile(gamesDir, game.seed);
    {
        // The inner block closes the series file before the milestones file is opened.
        std::ofstream out(series);
        out << "minute";
        for (const auto& c : game.columns) out << "," << c;
        out << "\n";
        for (const auto& row : game.rows) {
            // Seven significant digits are kept, so 1234567.8 is stored as 1234568 and a series
            // read back can differ slightly from the one played.
            for (size_t i = 0; i < row.size(); ++i)
                out << (i ? "," : "") << fmt::format("{:.7g}", row[i]);
            out << "\n";
        }
        // Stream errors stick, so this one test catches a failed open and a failed write as well
        // as a failed flush.
        if (!out.flush()) {
            error = "cannot write " + series.string();
            return false;
        }
    }
    const fs::path milestones = milestonesFile(gamesDir, game.seed);
    std::ofstream out(milestones);
    out << "milestone,seconds\n";
    for (const auto& m : game.milestones)
        out << m.name << "," << fmt::format("{:.3f}", m.seconds) << "\n";
    if (!out.flush()) {
        error = "cannot write " + milestones.string();
        return false;
    }
    return true;
}

// Strict on purpose of the columns: one malformed line rejects the whole game, and the error names
// the file and line. Both files must exist, even if no milestone was reached, since write always
// leaves a header in each.
std::optional<GameSeries> SimulatedGame::read(const fs::path& gamesDir, std::uint64_t seed,
                                              std::string& error) {
    GameSeries game;
    game.seed = seed;
    const fs::path series = seriesFile(gamesDir, seed);
    std::ifstream in(series);
    std::string line;
    if (!in || !std::getline(in, line)) {
        error = series.string() + " cannot be read";
        return std::nullopt;
    }
    std::vector<std::string> header = splitCsvLine(line);
    if (header.empty() || header[0] != "minute") {
        error = series.string() + ": the first line must be the header starting with \"minute\"";
        return std::nullopt;
    }
    // The leading "minute" is dropped from the names but its value stays in each row, the same
    // layout that play produces.
    game.columns.assign(header.begin() + 1, header.end());
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        const std::vector<std::string> cells = splitCsvLine(line);
        if (cells.size() != header.size()) {
            error = series.string() + ":" + std::to_string(lineNo) + ": " +
                    std::to_string(cells.size()) + " values where the header has " +
                    std::to_string(header.size());
            return std::nullopt;
        }
        std::vector<double> row;
        for (const auto& cell : cells) {
            const auto v = number(cell);
            if (!v) {
                error = series.string() + ":" + std::to_string(lineNo) + ": '" + cell +
                        "' is not a number";
                return std::nullopt;
            }
            row.push_back(*v);
        }
        game.rows.push_back(std::move(row));
    }
    const fs::path milestones = milestonesFile(gamesDir, seed);
    std::ifstream min(milestones);
    if (!min || !std::getline(min, line)) {
        error = milestones.string() + " cannot be read";
        return std::nullopt;
    }
    lineNo = 1;
    while (std::getline(min, line)) {
        ++lineNo;
        if (line.empty()) continue;
        // Splitting at the last comma keeps a name that contains commas whole: "a,b,12.000" gives
        // the name "a,b" and 12 seconds. A line without a comma is refused below.
        const auto comma = line.rfind(',');
        const auto seconds =
            comma == std::string::npos ? std::nullopt : number(line.substr(comma + 1));
        if (!seconds) {
            error = milestones.string() + ":" + std::to_string(lineNo) +
                    ": expected \"milestone,seconds\"";
            return std::nullopt;
        }
        game.milestones.push_back({line.substr(0, comma), *seconds});
    }
    return game;
}
