#include "frontend/window/WindowRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "frontend/headless/AutoplayDriver.h"
#include "frontend/headless/CommandLine.h"
#include "frontend/headless/GameBoot.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/HeadlessRun.h"
#include "frontend/headless/LaunchOptions.h"
#include "frontend/headless/LaunchTrace.h"
#include "frontend/headless/PlayerInput.h"
#include "frontend/headless/ScriptRunner.h"
#include "frontend/headless/StopSignals.h"
#include "frontend/window/FrameStats.h"
#include "frontend/window/GameWindow.h"
#include "platform/Autoplay.h"
#include "platform/Camera.h"
#include "platform/Screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// A --screenshot run without a bound shows a second of play.
constexpr long long kScreenshotFrames = 60;
// A long stall (a dragged window, a breakpoint) is not replayed as one huge step.
constexpr double kLongestStep = 0.1;

long long epochNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Most frames the boot thread steps waiting for the board; a game that shows nothing by then is
// left to the window's own loop.
constexpr int kMostSettleFrames = 30;

std::optional<long long> runFrameLimit(const LaunchOptions& options, bool scripted) {
    std::optional<long long> limit = options.frameLimit();
    if (!limit && !scripted && !options.screenshot.empty()) limit = kScreenshotFrames;
    return limit;
}

// Runs that play themselves go flat out and never wait for a player to close a card.
bool automaticRun(const LaunchOptions& options, bool scripted) {
    return scripted || options.autoplay || runFrameLimit(options, scripted).has_value();
}

class Session {
  public:
    Session(const LaunchOptions& options, GameHost& host, GameWindow& window, std::ostream& out,
            std::ostream& err)
        : options_(options),
          host_(host),
          window_(window),
          out_(out),
          err_(err),
          player_(host.input()) {}

    // Renders, saves a screenshot when asked, presents. Until the game has something to show
    // (a camera or a screen canvas; the start scenes are empty) the window is left as it is, for
    // half a second at most, so the first picture the player sees is the game's.
    void show(const std::filesystem::path& shot = {}) {
        if (!firstShown_ && shot.empty() && !window_.hasContent() &&
            Clock::now() - created_ < std::chrono::milliseconds(500))
            return;
        window_.render();
        if (!shot.empty()) {
            std::string error;
            if (window_.saveScreenshot(shot, error)) {
                err_ << "Screenshot saved: " << shot.string() << "\n";
            } else {
                err_ << "kestrune-keys: " << error << "\n";
                failed_ = true;
            }
        }
        window_.present();
        if (!firstShown_) {
            firstShown_ = true;
            if (options_.reportFps)
                out_ << "first-frame-epoch-ns " << epochNanoseconds() << std::endl;
        }
        // The first frame that shows the world (a main camera is up), for the launch benchmark.
        if (!firstWorldShown_ && platform::Camera::main()) {
            firstWorldShown_ = true;
            if (options_.reportFps)
                out_ << "first-world-frame-epoch-ns " << epochNanoseconds() << std::endl;
        }
    }

    int playLoop() {
        const bool fixed = host_.frameLimit().has_value() || options_.autoplay;
        std::unique_ptr<platform::AutoplayPolicy> policy;
        std::optional<AutoplayDriver> driver;
        if (options_.autoplay) {
            policy = platform::autoplay().createPolicy();
            if (!policy) {
                err_ << "kestrune-keys: --autoplay: no autoplay policy is registered in this "
                        "build, so there is "
                        "nothing to play.\n";
                return kExitRunFailed;
            }
            window_.input().setPlayerIgnored(true);
            driver.emplace(*policy, player_);
        }
        if (host_.frameLimit() && *host_.frameLimit() <= host_.framesRun()) {
            show(options_.screenshot);
            return failed_ ? kExitRunFailed : kExitOk;
        }
        // The boot thread stepped the game up to its first picture: show it before stepping on.
        bool settled = host_.framesRun() > 0 && window_.hasContent();
        auto last = Clock::now();
        while (true) {
            const auto frameStart = Clock::now();
            if (!window_.pumpEvents() || StopSignals::requested()) break;  // closed or signalled
            if (settled) {
                settled = false;
                show();
                stats_.add(std::chrono::duration<double>(Clock::now() - frameStart).count());
                continue;
            }
            if (window_.paused() && !fixed) {
                // In the background: nothing moves; keep the picture up and wait.
                show();
                SDL_Delay(50);
                last = Clock::now();
                continue;
            }
            const double real = std::chrono::duration<double>(frameStart - last).count();
            last = frameStart;
            const double dt = fixed ? options_.fixedStep : std::clamp(real, 0.0, kLongestStep);
            // As headless: a policy's tap is a press in one frame and the release in the next.
            if (driver && !driver->beforeFrame()) break;
            if (!window_.step(dt)) break;
            if (!firstShown_) LaunchTrace::mark("step-before-first-frame");
            const bool lastFrame = host_.frameLimitReached();
            show(lastFrame ? options_.screenshot : std::filesystem::path());
            stats_.add(std::chrono::duration<double>(Clock::now() - frameStart).count());
            if (lastFrame || host_.engine().quitRequested()) break;
            if (!fixed && !window_.window().vsync()) {
                const int fps = std::max(1, platform::screen().targetFrameRate() > 0
                                                ? platform::screen().targetFrameRate()
                                                : 60);
                std::this_thread::sleep_until(frameStart +
                                              std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(1.0 / fps)));
            }
        }
        return failed_ ? kExitRunFailed : kExitOk;
    }

    int playScript(const ParsedScript& script) {
        window_.input().setPlayerIgnored(true);
        ScriptRunner runner(host_, player_, out_, err_);
        int commands = 0, expectations = 0, dumps = 0;
        std::string failure;
        auto runOne = [&](const ScriptCommand& c) {
            ParsedScript one;
            one.source = script.source;
            one.commands.push_back(c);
            const ScriptResult r = runner.run(one);
            expectations += r.expectationsPassed;
            if (!r.passed) failure = r.failure;
            return r;
        };
        for (size_t i = 0; i < script.commands.size() && failure.empty(); ++i) {
            const ScriptCommand& c = script.commands[i];
            if (!window_.pumpEvents()) {
                failure = script.source + ":" + std::to_string(c.line) +
                          ": the window was closed; " + std::to_string(script.commands.size() - i) +
                          " command(s) did not run";
                break;
            }
            bool quit = false;
            if (c.kind == ScriptCommand::Kind::Frames || c.kind == ScriptCommand::Kind::Wait) {
                // One frame at a time, each one shown.
                const long long n =
                    c.kind == ScriptCommand::Kind::Frames
                        ? c.frames
                        : static_cast<long long>(c.seconds / options_.fixedStep + 0.5);
                ScriptCommand one = c;
                one.kind = ScriptCommand::Kind::Frames;
                one.frames = 1;
                for (long long k = 0; k < n && failure.empty() && !quit; ++k) {
                    const auto frameStart = Clock::now();
                    quit = runOne(one).quit || host_.engine().quitRequested();
                    if (!window_.pumpEvents()) quit = true;
                    show();
                    stats_.add(std::chrono::duration<double>(Clock::now() - frameStart).count());
                }
            } else {
                quit = runOne(c).quit || host_.engine().quitRequested();
                std::filesystem::path shot;
                if (c.kind == ScriptCommand::Kind::Dump && !options_.screenshot.empty())
                    shot = WindowRun::screenshotForDump(options_.screenshot, c.name, ++dumps);
                show(shot);
            }
            if (!failure.empty()) break;
            ++commands;
            if (quit) {
                if (host_.engine().quitRequested() && c.kind != ScriptCommand::Kind::Quit &&
                    i + 1 < script.commands.size())
                    failure = script.source + ":" + std::to_string(c.line) + ": the game quit; " +
                              std::to_string(script.commands.size() - i - 1) +
                              " later command(s) did not run";
                break;
            }
        }
        if (failure.empty() && !options_.screenshot.empty()) show(options_.screenshot);
        if (!failure.empty()) {
            err_ << failure << "\n";
            return kExitRunFailed;
        }
        err_ << script.source << ": " << commands << " command(s) run, " << expectations
             << " expectation(s) held\n";
        return failed_ ? kExitRunFailed : kExitOk;
    }

    const FrameStats& stats() const { return stats_; }

  private:
    const LaunchOptions& options_;
    GameHost& host_;
    GameWindow& window_;
    std::ostream& out_;
    std::ostream& err_;
    PlayerInput player_;
    FrameStats stats_;
    bool firstShown_ = false;
    bool firstWorldShown_ = false;
    Clock::time_point created_ = Clock::now();
    bool failed_ = false;
};

}  // namespace

GameBoot::Settle WindowRun::settleWhileOpening(const LaunchOptions& options, bool scripted) {
    if (scripted || options.autoplay) return {};
    return [options](GameHost& host) {
        const std::optional<long long> limit = runFrameLimit(options, false);
        if (!automaticRun(options, false)) GameWindow::letAdvertsWaitForPlayer(host);
        // The window's clock: the fixed step for a bounded run, else the real time between
        // steps (the first one none), as its own loop would take them.
        auto last = Clock::now();
        for (int i = 0; i < kMostSettleFrames && !host.readyToShow(); ++i) {
            if ((limit && host.framesRun() >= *limit) || StopSignals::requested()) break;
            const auto now = Clock::now();
            const double real = std::chrono::duration<double>(now - last).count();
            last = now;
            if (!host.frame(limit ? options.fixedStep : std::clamp(real, 0.0, kLongestStep))) break;
            // The debug overlay's moment, as in each of the window's steps.
            host.engine().scenes().broadcastGUI();
        }
    };
}

std::filesystem::path WindowRun::screenshotForDump(const std::filesystem::path& shot,
                                                   const std::string& dumpName, int dumpIndex) {
    const std::string tag = dumpName == "-" || dumpName.empty()
                                ? std::to_string(dumpIndex)
                                : std::filesystem::path(dumpName).stem().string();
    const std::string ext = shot.has_extension() ? shot.extension().string() : ".png";
    return shot.parent_path() / (shot.stem().string() + "-" + tag + ext);
}

int WindowRun::run(const LaunchOptions& options, GameBoot& boot, GameHost*& hostOut,
                   const std::optional<ParsedScript>& script, std::ostream& out,
                   std::ostream& err) {
    const std::optional<long long> limit = runFrameLimit(options, script.has_value());
    StopSignals::Guard signals;

    GameWindow::Options wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.contentDir = options.contentDir;
    const bool automatic = automaticRun(options, script.has_value());
    wo.vsync = !automatic;
    // A screenshot is looked at, not played: smooth edges even on a software renderer.
    if (!options.screenshot.empty()) wo.multisample = 4;
    wo.advertsWaitForPlayer = !automatic;

    // The window takes the game once it has opened and set up its drawing. A boot that gave no
    // game ends the run (the caller reports it); one that threw throws here.
    std::exception_ptr bootFailure;
    auto takeHost = [&]() -> GameHost* {
        if (!hostOut && !bootFailure) {
            try {
                hostOut = boot.wait();
            } catch (...) {
                bootFailure = std::current_exception();
            }
        }
        if (bootFailure) std::rethrow_exception(bootFailure);
        return hostOut;
    };
    struct BootEnded {};
    std::unique_ptr<GameWindow> window;
    try {
        window = std::make_unique<GameWindow>(
            [&]() -> GameHost& {
                GameHost* booted = nullptr;
                try {
                    booted = takeHost();
                } catch (...) {
                }
                if (!booted) throw BootEnded{};
                return *booted;
            },
            wo);
    } catch (const BootEnded&) {
        takeHost();
        return kExitRunFailed;
    } catch (const std::exception& e) {
        if (!takeHost()) return kExitRunFailed;
        if (!options.screenshot.empty()) {
            err << "kestrune-keys: " << e.what() << "\n";
            return kExitRunFailed;
        }
        err << "kestrune-keys: " << e.what() << "; running headless.\n";
        return HeadlessRun::run(options, *hostOut, script, out, err);
    }
    GameHost& host = *hostOut;
    // Signalled while booting: the run ends at once, the headless way, and the game saves.
    if (StopSignals::requested()) {
        window.reset();
        return HeadlessRun::run(options, host, script, out, err);
    }
    host.setFrameLimit(limit);
    host.setStopFlag(
        &StopSignals::flag());  // a stop signal ends the run as closing the window does

    const auto start = Clock::now();
    const long long framesBefore = host.framesRun();
    Session session(options, host, *window, out, err);
    int code = script ? session.playScript(*script) : session.playLoop();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    host.quit();  // the app closes at the end of every run (once only); the game saves
    host.setStopFlag(nullptr);
    if (StopSignals::requested()) err << "Interrupted; closing the game.\n";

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
        const long long frames = host.framesRun() - framesBefore;
        out << "Window: " << session.stats().summary() << "\n";
        out << "Window: " << frames << " game frames in " << wall << " s of wall clock, "
            << (wall > 0.0 ? static_cast<double>(frames) / wall : 0.0) << " per second; drawn at "
            << window->drawableSize().x << "x" << window->drawableSize().y
            << "; last frame: " << window->world().stats().meshes << " meshes, "
            << window->world().stats().triangles << " triangles in "
            << window->world().stats().draws << " draws, " << window->world().stats().texts
            << " texts, " << window->world().stats().particles << " particles\n";
    }
    return code;
}
