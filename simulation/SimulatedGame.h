#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/headless/LaunchOptions.h"
#include "platform/Autoplay.h"

// What one simulated game recorded: a row at the end of every simulated minute (1, 2, ...) of
// the autoplay policy's figures, and the milestones it reached.
struct GameSeries {
    std::uint64_t seed = 0;
    std::vector<std::string> columns;       // figure names, in the policy's order
    std::vector<std::vector<double>> rows;  // per minute: the minute, then one value per column
    std::vector<platform::AutoplayMilestone> milestones;

    // The column's position; -1 when the game did not record it.
    int column(const std::string& name) const;
};

// One game of a balance simulation: the autoplay policy plays `options.seconds` of a fresh
// save, headless at the fixed step, and its figures are read at the end of every simulated
// minute (a per-minute figure as its growth during that minute).
class SimulatedGame {
  public:
    using MinuteDone = std::function<void()>;

    // nullopt with `error` set when the game could not start or the build has no policy.
    static std::optional<GameSeries> play(const LaunchOptions& options, std::uint64_t seed,
                                          const std::filesystem::path& saveDir,
                                          const MinuteDone& onMinute, std::string& error);

    // games/<seed>.csv ("minute,<column>,...") and games/<seed>-milestones.csv
    // ("milestone,seconds").
    static std::filesystem::path seriesFile(const std::filesystem::path& gamesDir,
                                            std::uint64_t seed);
    static std::filesystem::path milestonesFile(const std::filesystem::path& gamesDir,
                                                std::uint64_t seed);
    static bool write(const GameSeries& game, const std::filesystem::path& gamesDir,
                      std::string& error);
    static std::optional<GameSeries> read(const std::filesystem::path& gamesDir, std::uint64_t seed,
                                          std::string& error);
};
