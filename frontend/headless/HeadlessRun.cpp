/*
 * Plays a booted host in one of three ways, by a script, an autoplay policy or plain frames, with
 * a shared start and finish around them. The frame limit and stop flag are put on the host first,
 * so that its own frame() enforces them in each mode. Afterwards the game is closed, and only then
 * come the dump and the reports. A failed script, a missing policy or a dump that cannot be
 * written turns the exit code into kExitRunFailed.
 */
#include "frontend/headless/HeadlessRun.h"

#include <atomic>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <thread>

#include "engine/InputState.h"
#include "frontend/headless/AutoplayDriver.h"
#include "frontend/headless/CommandLine.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/PlayerInput.h"
#include "frontend/headless/ProcessMemory.h"
#include "frontend/headless/ScriptRunner.h"
#include "frontend/headless/StopSignals.h"
#include "platform/Autoplay.h"

namespace {

// The quit request has to be tested here, since the host's frame() looks only at the limit and the
// stop flag.
bool keepGoing(GameHost& host) {
    return !StopSignals::requested() && !host.frameLimitReached() && !host.engine().quitRequested();
}

void runPlain(GameHost& host) {
    if (host.frameLimit()) {
        while (keepGoing(host)) host.frame();
        return;
    }
    // Nobody is waiting for the result: keep to the clock so game time follows real time.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto step = std::chrono::duration<double>(host.options().fixedStep);
    while (keepGoing(host)) {
        host.frame();
        // Each deadline is counted from the start and not from the previous frame, so oversleeping
        // does not add up: at 1/60 s, frame 120 is due 2 s after the start. When a frame runs late
        // its deadline has passed, the sleep returns at once and the loop catches up.
        std::this_thread::sleep_until(
            start + std::chrono::duration_cast<Clock::duration>(step * host.framesRun()));
    }
}

int runAutoplay(GameHost& host, PlayerInput& input, std::ostream& out, std::ostream& err) {
    auto policy = platform::autoplay().createPolicy();
    if (!policy) {
        err << "kestrune-keys: --autoplay: no autoplay policy is registered in this build, so "
               "there is nothing to "
               "play.\n";
        return kExitRunFailed;
    }
    AutoplayDriver driver(*policy, input);
    const auto frame = [&host] { host.frame(); };
    const auto more = [&host] { return keepGoing(host); };
    // tap() returns true even if the host refused the frame, so keepGoing() is what ends the loop
    // at the limit; a false from tap() means the policy has finished.
    while (keepGoing(host) && driver.tap(frame, more)) {
    }
    // A game that stopped on an error (wrong designer data) was never played: no summary of it.
    if (host.engine().exitCode() != 0) return kExitOk;
    if (const std::string summary = policy->summary(); !summary.empty()) out << summary;
    return kExitOk;
}

}  // namespace

int HeadlessRun::run(const LaunchOptions& options, GameHost& host,
                     const std::optional<ParsedScript>& script, std::ostream& out,
                     std::ostream& err) {
    StopSignals::Guard signals;
    host.makeFreshSaveFile();  // no first picture to wait for
    host.setFrameLimit(options.frameLimit());
    host.setStopFlag(&StopSignals::flag());  // a stop signal also ends a script or autoplay run
    PlayerInput input(host.input());
    const auto wallStart = std::chrono::steady_clock::now();
    // The host may have run frames already; they count toward the limit but must not enter the
    // speed report.
    const long long framesBefore = host.framesRun();
    int code = kExitOk;

    if (script) {
        ScriptRunner runner(host, input, out, err);
        ScriptResult result = runner.run(*script);
        if (!result.passed) {
            err << result.failure << "\n";
            code = kExitRunFailed;
        } else {
            err << script->source << ": " << result.commandsRun << " command(s) run, "
                << result.expectationsPassed << " expectation(s) held\n";
        }
    } else if (options.autoplay) {
        code = runAutoplay(host, input, out, err);
    } else {
        if (!options.frameLimit()) err << "Running headless until interrupted (Ctrl-C).\n";
        runPlain(host);
    }
    if (StopSignals::requested()) err << "Interrupted; closing the game.\n";

    // Taken before the quit, so closing and saving are not timed.
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const long long framesRun = host.framesRun() - framesBefore;
    host.quit();  // the app closes at the end of every run (once only)

    // Written even after a failed script, and after the quit, so it shows the state the game
    // closed with.
    if (!options.dumpAtEnd.empty()) {
        std::string error;
        if (options.dumpAtEnd == "-")
            out << StateDump::text(host.stateDump().build(true), 2) << "\n";
        else if (!host.stateDump().writeFile(options.dumpAtEnd, error)) {
            err << "kestrune-keys: " << error << "\n";
            if (code == kExitOk) code = kExitRunFailed;
        }
    }
    if (options.reportFps) {
        // Guards the division when no time was measured; 600 frames in 2 s give 300.0.
        const double fps = wallSeconds > 0.0 ? static_cast<double>(framesRun) / wallSeconds : 0.0;
        out << "Headless: " << framesRun << " frames in " << std::fixed << std::setprecision(3)
            << wallSeconds << " s of wall clock: " << std::setprecision(1) << fps
            << " frames per second\n";
    }
    if (options.reportMemory) {
        if (const std::optional<ProcessMemory> memory = ProcessMemory::Read())
            out << memory->Describe() << "\n";
        else
            err << "kestrune-keys: --report-memory: /proc/self/status cannot be read here\n";
    }
    // The host outlives this call, so the flag is taken off it again.
    host.setStopFlag(nullptr);
    return code;
}
