#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "frontend/headless/LaunchOptions.h"

// What a simulation run was asked and what became of it; written to DIR/run.json so a report
// folder can be read again (by --compare, for one).
struct SimulationRunInfo {
    int games = 0;
    double seconds = 0.0;
    std::uint64_t firstSeed = 1;
    std::filesystem::path contentDir;
    int jobs = 1;
    double wallSeconds = 0.0;
    std::string finishedAt;             // UTC, ISO 8601
    std::vector<std::uint64_t> failed;  // seeds whose game did not finish

    bool write(const std::filesystem::path& reportDir, std::string& error) const;
    static bool read(const std::filesystem::path& reportDir, SimulationRunInfo& info,
                     std::string& error);
};

// `--simulate N`: plays N seeded autoplay games from fresh saves in up to J processes at once,
// with a progress bar on the terminal, writes each game's series to DIR/games/, and the page
// DIR/index.html with the charts, the milestones and the run's parameters.
class Simulation {
  public:
    static int run(const LaunchOptions& options, std::ostream& out, std::ostream& err);

    // Plays the games of one run into `reportDir` (games/ and run.json); false when none could
    // be played or the folder cannot be written (said on `err`).
    static bool playRun(const LaunchOptions& options, const std::filesystem::path& reportDir,
                        int jobs, const std::string& label, std::ostream& err,
                        SimulationRunInfo& info);
};
