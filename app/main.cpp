// kestrune-keys: reads the command line, boots the game, and runs it in a window or headless.
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/ThreadCensus.h"
#include "frontend/headless/CommandLine.h"
#include "frontend/headless/GameBoot.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/HeadlessRun.h"
#include "frontend/headless/LaunchTrace.h"
#include "frontend/headless/ScriptParser.h"
#include "frontend/headless/StopSignals.h"
#include "simulation/Simulation.h"

// KK_HAS_WINDOW_APP: the build found the window front end's implementation.
#if defined(KK_HAS_WINDOW) && defined(KK_HAS_WINDOW_APP) && \
    __has_include("frontend/window/WindowApp.h")
#include "frontend/window/SessionBus.h"
#include "frontend/window/WindowApp.h"
#define KK_RUN_WINDOW 1
#endif

namespace {

bool displayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

// Window or headless, and why, from the options and the machine.
bool chooseHeadless(const LaunchOptions& o) {
    if (o.headless) return true;
#ifdef KK_RUN_WINDOW
    if (o.window) return false;
    if (!displayPresent()) {
        std::cerr << "No display found; running headless.\n";
        return true;
    }
    return false;
#else
    if (o.window) {
        std::cerr << "kestrune-keys: this build has no window front end; running headless.\n";
    } else if (!displayPresent()) {
        std::cerr << "No display found; running headless.\n";
    }
    return true;
#endif
}

// A quiet run copies no log line to stderr, so the error that stopped the game (wrong designer
// data names its file, field and value) is said here, or the designer would be told nothing.
void reportStoppingErrors(GameHost& host) {
    constexpr std::size_t kMostShown = 5;
    std::vector<std::string> errors;
    for (const engine::LogLine& line : host.engine().local().log().lines())
        if (line.level == platform::LogLevel::Error) errors.push_back(line.text);
    std::cerr << "kestrune-keys: the game stopped on an error:\n";
    const std::size_t first = errors.size() > kMostShown ? errors.size() - kMostShown : 0;
    for (std::size_t i = first; i < errors.size(); ++i) std::cerr << "  " << errors[i] << "\n";
}

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLineResult parsed =
        CommandLine::parse(args, KK_SOURCE_CONTENT_DIR, std::cout, std::cerr);
    if (!parsed.options) return parsed.exitCode;
    const LaunchOptions& options = *parsed.options;
    if (options.simulate) return Simulation::run(options, std::cout, std::cerr);

    // A script is read whole before the game starts, so a bad line costs no run.
    std::optional<ParsedScript> script;
    if (!options.script.empty()) {
        script = ScriptParser::parseFile(options.script);
        if (!script->ok()) {
            std::cerr << "kestrune-keys: " << script->error << "\n";
            return kExitBadCommandLine;
        }
    }

    // A script runs headless unless it asks for the window (--window, or --screenshot of its
    // dumps).
    const bool scriptHeadless = script.has_value() && !options.window && options.screenshot.empty();
    const bool headless = scriptHeadless || chooseHeadless(options);
    if (!options.screenshot.empty() && headless) {
        std::cerr << "kestrune-keys: --screenshot needs the window, and this run is headless.\n";
        return kExitBadCommandLine;
    }

    // A stop signal before the save is loaded ends the run with nothing written.
    if (StopSignals::requested()) return kExitOk;
#ifdef KK_RUN_WINDOW
    // Still the only thread: the window's desktop set-up must not fork a bus launcher later.
    if (!headless) SessionBus::settleAddress();
#endif
    // The game boots on a thread of its own while the window opens.
    // A window's player sees the board before a fresh save's file is made.
    LaunchOptions bootOptions = options;
    bootOptions.freshSaveFileLater = !headless;
    // A window's first frames are stepped on the boot thread while the window opens.
    GameBoot::Settle settle;
#ifdef KK_RUN_WINDOW
    if (!headless) settle = windowSettle(options, script.has_value());
#endif
    GameBoot boot(bootOptions, std::move(settle));
    GameHost* host = nullptr;
    int code = kExitOk;
#ifdef KK_RUN_WINDOW
    if (!headless) code = runWindowApp(options, boot, host);
#endif
    if (headless) {
        host = boot.wait();
        if (host) code = HeadlessRun::run(options, *host, script, std::cout, std::cerr);
    }
    if (!host) {
        if (boot.stopped()) return kExitOk;
        std::cerr << "kestrune-keys: the game could not start (see the log above).\n";
        return kExitRunFailed;
    }
    if (const int gameCode = host->engine().exitCode(); gameCode != 0) {
        if (options.quiet)
            reportStoppingErrors(*host);
        else
            std::cerr << "kestrune-keys: the game stopped on an error (see the log above).\n";
        return gameCode;
    }
    return code;
}

// Every thread the game started has been joined by now; one still running would race the exit
// (the sanitizers' leak check stops every thread to scan them). The tests read this line.
void reportThreadsLeft() {
    const std::vector<std::string> left = engine::ThreadCensus::others();
    if (left.empty()) return;
    std::cerr << "kestrune-keys: " << left.size() << " threads still running at exit:";
    for (const std::string& t : left) std::cerr << " " << t;
    std::cerr << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    LaunchTrace::mark("main");
    // First of all, so that a signal at any moment of the start-up ends the run the normal way.
    StopSignals::Guard signals;
    int code = kExitRunFailed;
    try {
        code = run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "kestrune-keys: stopped by an unexpected failure: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "kestrune-keys: stopped by an unexpected failure\n";
    }
    reportThreadsLeft();
    return code;
}
