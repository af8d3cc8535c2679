#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "simulation/SimulatedGame.h"
#include "simulation/Simulation.h"

// One simulation run read back from its report folder.
struct SimulationRunData {
    std::filesystem::path dir;
    SimulationRunInfo info;
    std::vector<GameSeries> games;  // the games that finished, by seed
};

// The figures the shipped economy is tuned against, over the first `horizonMinutes` minutes
// (60, or the games' length when shorter); each is the median over the games.
struct SimulationKeyFigures {
    double horizonMinutes = 0.0;
    std::optional<double> firstBoxSeconds;  // nullopt: fewer than half the games got there
    std::optional<double> firstMergeSeconds;
    std::optional<double> firstSlotSeconds;
    double longestUnlockWaitMinutes = 0.0;  // longest time without a new kind, within the horizon
    double kindsUnlocked = 0.0;             // at the end of the horizon
    double minutesWithoutAction = 0.0;      // minutes in which the player did nothing at all
    double mostIdleSecondsInAMinute = 0.0;  // seconds with nothing sensible to do, the worst minute
    double dollarsAtHorizon = 0.0;
    double slotsLeftAtHorizon = 0.0;
    double dollarsAtEnd = 0.0;  // at the end of the games
};

// DIR/index.html: one self-contained page (inline SVG, style and a check script; nothing
// fetched) with the key figures, a chart per series (median line and 10th to 90th percentile
// band over the games, the compared run beside it), the milestones table and the parameters.
class SimulationReport {
  public:
    static bool load(const std::filesystem::path& dir, SimulationRunData& run, std::string& error);
    static SimulationKeyFigures keyFigures(const SimulationRunData& run);
    static std::string page(const SimulationRunData& run, const SimulationRunData* compare);
    // Loads the run(s), writes the page and DIR/summary.json (the key figures).
    static bool writePage(const std::filesystem::path& dir,
                          const std::optional<std::filesystem::path>& compare,
                          const std::filesystem::path& page, std::string& error);

    // The p-th quantile (0..1) of the values, interpolated between neighbours; 0 when empty.
    static double quantile(std::vector<double> values, double p);
};
