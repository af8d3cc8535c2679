#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// Everything the command line decides about one run of the game, for either front end.
struct LaunchOptions {
    bool headless = false;            // --headless: no window, fixed step
    bool window = false;              // --window: a window even where no display was detected
    std::optional<long long> frames;  // --frames: bound of the run
    std::optional<double> seconds;    // --seconds: bound of the run, in fixed-step seconds
    std::uint64_t seed = 1;           // --seed, or a fresh one when not given
    bool seedGiven = false;
    std::filesystem::path saveDir;       // empty: the player's default save folder
    std::filesystem::path contentDir;    // designer data
    std::filesystem::path script;        // --script; empty = none
    std::filesystem::path remoteConfig;  // --remote-config: this run's remote values; empty = none
    std::filesystem::path dumpAtEnd;     // --dump: the state after the run; empty = none
    bool autoplay = false;
    bool reportFps = false;
    bool reportMemory = false;  // --report-memory: resident memory at the end of a headless run
    bool quiet = false;         // no log lines on stderr
    bool developer = false;     // --developer: the developer tools show
    // Window front end.
    std::filesystem::path screenshot;
    int width = 540;
    int height = 960;
    double fixedStep = 1.0 / 60.0;
    // false: saves are committed without waiting for the disk (simulated games).
    bool durableSaves = true;
    // A player without a save plays from memory until the front end makes the save's file
    // (the window does once its first picture is up; the host at the latest when it quits).
    bool freshSaveFileLater = false;
    // Balance simulation: --simulate N games of --seconds each, seeds from --seed on, over
    // --jobs processes, reported in --report (and --compare: a second run beside it).
    std::optional<int> simulate;
    std::filesystem::path report;
    std::filesystem::path compare;
    int jobs = 0;  // 0: one per core

    // The frame bound of a headless run, from --frames or --seconds; nullopt = unbounded.
    std::optional<long long> frameLimit() const {
        if (frames) return frames;
        if (seconds) return static_cast<long long>(*seconds / fixedStep + 0.5);
        return std::nullopt;
    }
};
