/*
 * Turns the argument list into LaunchOptions in stages: CLI11 matches the names and converts
 * simple types, hand-written parsing reads the frame count and the seed, and validate() checks
 * ranges and combinations. A failure writes its message to the error stream and returns no options
 * with kExitBadCommandLine; help returns no options with kExitOk. Flags, --jobs, --width and
 * --height are bound straight to the options, so their defaults stay when they are not given. The
 * other values land in locals first and are copied over afterwards.
 */
#include "frontend/headless/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>

#include "engine/Utf8.h"
#include "frontend/headless/RunBounds.h"

namespace {

// Applies to each side separately; the largest accepted screen, 16384 by 16384, has 268435456
// pixels, which still fits a 32-bit int.
constexpr int kMaxScreenSide = 16384;
constexpr int kMaxSimulatedGames = 100000;
// This is 604800 seconds, or 36288000 frames at the default step of 1/60 s.
constexpr double kMaxSimulatedSeconds = 7.0 * 24.0 * 3600.0;  // a week of play per game
constexpr int kMaxJobs = 1024;

// The result is always false, so validate() can report and return in one statement; parse()
// ignores it and builds its own result.
bool fail(std::ostream& err, const std::string& message) {
    err << "kestrune-keys: " << message << "\nRun with --help for the options.\n";
    return false;
}

// The checks CLI11 cannot express, with messages that say what to change.
bool validate(const LaunchOptions& o, std::ostream& err) {
    // The finite test is needed for NaN, which compares false with both bounds and would otherwise
    // pass.
    if (o.seconds &&
        (!std::isfinite(*o.seconds) || *o.seconds < 0.0 || *o.seconds > RunBounds::kMaxSeconds))
        return fail(err, "--seconds must be a number of seconds from 0 to " +
                             std::to_string(static_cast<long long>(RunBounds::kMaxSeconds)) + ".");
    if (o.width < 1 || o.width > kMaxScreenSide || o.height < 1 || o.height > kMaxScreenSide)
        return fail(err, "--width and --height must be between 1 and " +
                             std::to_string(kMaxScreenSide) + " pixels.");
    if (o.headless && o.window) return fail(err, "--headless and --window cannot be combined.");
    if (o.headless && !o.screenshot.empty())
        return fail(err, "--screenshot needs the window; it cannot be combined with --headless.");
    if (o.autoplay && !o.script.empty())
        return fail(err, "--autoplay and --script cannot be combined.");
    // The checks in this branch lean on their order: later ones use the count and the seconds only
    // after these have been found in range.
    if (o.simulate) {
        // Comes before the seed test below, which casts this count to unsigned: -1 would turn into
        // 18446744073709551615 there.
        if (*o.simulate < 1 || *o.simulate > kMaxSimulatedGames)
            return fail(err, "--simulate takes a number of games from 1 to " +
                                 std::to_string(kMaxSimulatedGames) + ".");
        // Tighter than the general limit above, and it makes the option compulsory. --frames
        // cannot stand in for it, because it leaves the seconds empty.
        if (!o.seconds || *o.seconds < 1.0 || *o.seconds > kMaxSimulatedSeconds)
            return fail(err, "--simulate needs --seconds S, the length of each game, from 1 to " +
                                 std::to_string(static_cast<long long>(kMaxSimulatedSeconds)) +
                                 " seconds.");
        if (o.report.empty())
            return fail(err, "--simulate needs --report DIR, the folder the report is written to.");
        // 0 passes, being the value that means one process per core.
        if (o.jobs < 0 || o.jobs > kMaxJobs)
            return fail(err, "--jobs takes a number of processes from 1 to " +
                                 std::to_string(kMaxJobs) + ".");
        // --headless is not refused here, since the simulated games are headless anyway.
        if (o.window || !o.screenshot.empty() || !o.script.empty() || o.autoplay ||
            !o.dumpAtEnd.empty())
            return fail(
                err,
                "--simulate plays its own headless autoplay games; it cannot be combined with "
                "--window, --screenshot, --script, --autoplay or --dump.");
        if (!o.saveDir.empty())
            return fail(err,
                        "--simulate cannot be combined with --save-dir: every game starts from a "
                        "fresh save "
                        "of its own.");
        // Written as a subtraction because seed plus games could itself wrap round. For 10 games
        // the largest accepted seed is 18446744073709551605, whose sum with 10 is exactly the
        // maximum.
        if (o.seed >
            std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(*o.simulate))
            return fail(err, "--seed is too large for " + std::to_string(*o.simulate) + " games.");
    } else if (!o.report.empty() || !o.compare.empty() || o.jobs != 0) {
        // Outside a simulation, a path that is not empty or a job count other than 0 shows that
        // the option was given, as those are the defaults.
        return fail(err, "--report, --compare and --jobs belong to --simulate.");
    }
    return true;
}

}  // namespace

// The order of the stages matters: empty values are refused before the numbers are parsed, so an
// empty --frames is reported as a missing value, and validate() runs last because it compares
// options with one another.
CommandLineResult CommandLine::parse(const std::vector<std::string>& args,
                                     const std::filesystem::path& defaultContentDir,
                                     std::ostream& out, std::ostream& err) {
    LaunchOptions o;
    std::string
        framesText;  // read as text: CLI11 takes 99999999999999999999 as the largest long long
    double seconds = 0.0;
    std::string seedText;  // read as text: CLI11 would wrap "-1" round to a huge unsigned seed
    std::string saveDir, contentDir, script, dump, screenshot, remoteConfig;

    CLI::App app{
        "kestrune-keys: a key-merging puzzle. Without options it opens a window where a display "
        "exists and runs headless otherwise.",
        "kestrune-keys"};
    app.add_flag("--headless", o.headless, "Run without a window at a fixed step of 1/60 s");
    app.add_flag("--window", o.window, "Open a window even where no display was detected");
    auto* framesOpt =
        app.add_option("--frames", framesText, "Stop after N frames (at most 1000000000)");
    auto* secondsOpt = app.add_option(
        "--seconds", seconds, "Stop after S seconds of fixed-step frames (at most 10000000)");
    // LaunchOptions::frameLimit() prefers frames over seconds, so without this exclusion a run
    // given both would silently ignore the seconds.
    framesOpt->excludes(secondsOpt);
    auto* seedOpt = app.add_option("--seed", seedText,
                                   "Seed of the session's random generator (reproducible runs)");
    auto* saveDirOpt = app.add_option(
        "--save-dir", saveDir, "Folder of the save file (default: $XDG_DATA_HOME/kestrune-keys)");
    // The check refuses an empty value too, so this option and --remote-config need no place in
    // the empty-value list further down. The default folder does not pass through it.
    app.add_option("--content-dir", contentDir, "Folder of the designer data")
        ->check(CLI::ExistingDirectory);
    app.add_option(
           "--remote-config", remoteConfig,
           "Remote-configuration values for this run (a JSON object of key -> value), over the "
           "content's and the save folder's")
        ->check(CLI::ExistingFile);
    auto* scriptOpt = app.add_option("--script", script,
                                     "Run the commands of a script file (headless, unless --window "
                                     "or --screenshot asks for the window)");
    auto* dumpOpt =
        app.add_option("--dump", dump, "Write the state as JSON to FILE when the run ends");
    app.add_flag("--autoplay", o.autoplay, "Let the game's autoplay policy play");
    app.add_flag("--report-fps", o.reportFps,
                 "Print the frames per second of the whole run (wall clock)");
    app.add_flag("--report-memory", o.reportMemory,
                 "Print the process's peak and current resident memory when a headless run ends");
    app.add_flag("--quiet", o.quiet, "Do not copy the game's log lines to stderr");
    app.add_flag("--developer", o.developer,
                 "A developer's run: SETTINGS also holds the developer tools, and the debug "
                 "console is on");
    auto* screenshotOpt = app.add_option("--screenshot", screenshot,
                                         "Window: save a PNG of the first frames to FILE and quit");
    int simulate = 0;
    std::string report, compare;
    auto* simulateOpt =
        app.add_option("--simulate", simulate,
                       "Balance simulation: play N seeded autoplay games of --seconds each and "
                       "write a report to --report DIR");
    auto* reportOpt = app.add_option(
        "--report", report, "Folder of the simulation report (index.html, games/<seed>.csv)");
    auto* compareOpt = app.add_option(
        "--compare", compare,
        "Simulation: draw a second run beside this one: an earlier report folder, or a content "
        "folder to play the same seeds with");
    app.add_option("--jobs", o.jobs,
                   "Simulation: processes to play the games in (default: one per core)");
    app.add_option("--width", o.width,
                   "Screen width in pixels (window size; headless screen size)");
    app.add_option("--height", o.height,
                   "Screen height in pixels (window size; headless screen size)");

    // CLI11 takes a vector in reverse order.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CallForHelp is itself a kind of ParseError, so it has to be caught first; otherwise --help
    // would end as a bad command line.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return {std::nullopt, kExitOk};
    } catch (const CLI::ParseError& e) {
        // CLI11's message can repeat an argument as it was typed, whatever its length, hence the
        // excerpt.
        fail(err, engine::Utf8::excerpt(e.what(), 300));
        return {std::nullopt, kExitBadCommandLine};
    }

    // An option given with an empty value is a mistake (an unset shell variable, say), never
    // "none": `--script ""` would otherwise run no script and pass.
    for (const CLI::Option* opt :
         {scriptOpt, dumpOpt, screenshotOpt, saveDirOpt, framesOpt, seedOpt, reportOpt, compareOpt})
        if (opt->count() > 0 && opt->as<std::string>().empty()) {
            fail(err, opt->get_name() + " needs a value; it was given an empty one.");
            return {std::nullopt, kExitBadCommandLine};
        }
    if (framesOpt->count() > 0) {
        long long frames = 0;
        // Both results are needed: "abc" sets an error, "99999999999999999999" is out of range,
        // and "12x" parses as 12 but stops short of the end of the text. "-1" parses cleanly and
        // is left to the range test.
        auto [end, ec] =
            std::from_chars(framesText.data(), framesText.data() + framesText.size(), frames);
        if (ec != std::errc() || end != framesText.data() + framesText.size() || frames < 0 ||
            frames > RunBounds::kMaxFrames) {
            fail(err, "--frames must be a whole number from 0 to " +
                          std::to_string(RunBounds::kMaxFrames) + ", got '" +
                          engine::Utf8::excerpt(framesText) + "'.");
            return {std::nullopt, kExitBadCommandLine};
        }
        o.frames = frames;
    }
    // The option's count decides, not its value, so --seconds 0 is a real bound of 0 frames and
    // not an unbounded run.
    if (secondsOpt->count() > 0) o.seconds = seconds;
    if (seedOpt->count() > 0) {
        std::uint64_t seed = 0;
        // For an unsigned type from_chars accepts no minus sign, so "-1" fails here instead of
        // wrapping.
        auto [end, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
        if (seedText.empty() || ec != std::errc() || end != seedText.data() + seedText.size()) {
            fail(err, "--seed must be a whole number from 0 to 18446744073709551615, got '" +
                          engine::Utf8::excerpt(seedText) + "'.");
            return {std::nullopt, kExitBadCommandLine};
        }
        o.seed = seed;
        o.seedGiven = true;
    } else {
        std::random_device rd;
        // Each draw gives 32 bits; one fills the upper half and the other the lower. The cast must
        // come before the shift, because shifting a 32-bit value by 32 is undefined.
        o.seed = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    }
    if (simulateOpt->count() > 0) {
        // Set by the option's count, so that --simulate 0 reaches validate() and is refused
        // instead of starting an ordinary run.
        o.simulate = simulate;
        // Replaces the random seed drawn above; seedGiven stays false.
        if (seedOpt->count() == 0) o.seed = 1;  // a report is reproducible unless asked otherwise
    }
    o.report = report;
    o.compare = compare;
    o.saveDir = saveDir;
    o.contentDir = contentDir.empty() ? defaultContentDir : std::filesystem::path(contentDir);
    o.script = script;
    o.remoteConfig = remoteConfig;
    o.dumpAtEnd = dump;
    o.screenshot = screenshot;
    if (!validate(o, err)) return {std::nullopt, kExitBadCommandLine};
    return {o, kExitOk};
}
