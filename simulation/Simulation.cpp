/*
 * Plays a batch of games with consecutive seeds in parallel child processes and builds a report
 * page from their files. Each child plays one game in its own temporary save folder, writes its
 * CSV files and reports simulated minutes as single bytes through a pipe shared by all children.
 * The parent keeps the process slots filled, draws progress from the pipe and judges each game by
 * its exit status. A finished batch is described in run.json, which also marks a folder as a
 * report that can be compared against. For a comparison with other content, the same batch is
 * played a second time before the page is written.
 */
#include "simulation/Simulation.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "frontend/headless/CommandLine.h"
#include "frontend/headless/StopSignals.h"
#include "simulation/GameSaveFolder.h"
#include "simulation/SimulatedGame.h"
#include "simulation/SimulationReport.h"

namespace fs = std::filesystem;

namespace {

std::string utcNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Runs in the forked child: one game, its files, and a byte on `progress` per simulated minute.
int playInChild(const LaunchOptions& options, std::uint64_t seed, const fs::path& gamesDir,
                int progress) {
    // A fresh save folder per game, outside the report: nothing of an earlier game leaks in.
    std::string error;
    // Owned by this function, so the folder is removed before the caller reaches _exit, which
    // would run no destructors.
    std::optional<GameSaveFolder> saveDir = GameSaveFolder::Make(error);
    if (!saveDir) {
        std::cerr << "kestrune-keys: game with seed " << seed << ": " << error << "\n";
        return 1;
    }
    const auto minuteDone = [progress] {
        const char tick = 'm';
        // A write interrupted by a signal is repeated; other failures drop the tick, which costs
        // only progress display and not the game's result.
        while (::write(progress, &tick, 1) < 0 && errno == EINTR) {
        }
    };
    std::optional<GameSeries> game =
        SimulatedGame::play(options, seed, saveDir->path(), minuteDone, error);
    // The saves are needed only while the game plays, so they go now, whether or not it succeeded.
    saveDir.reset();
    if (!game || !SimulatedGame::write(*game, gamesDir, error)) {
        std::cerr << "kestrune-keys: game with seed " << seed << ": " << error << "\n";
        return 1;
    }
    return 0;
}

// Redraws one line on a terminal; elsewhere (a log file, CI) writes a line per finished game.
class ProgressBar {
  public:
    // The terminal test looks at the process's standard error, so err is expected to be that
    // stream.
    ProgressBar(std::ostream& err, std::string label, int games, long long minutes)
        : err_(err),
          label_(std::move(label)),
          games_(games),
          minutes_(minutes),
          tty_(::isatty(STDERR_FILENO) != 0),
          start_(std::chrono::steady_clock::now()) {}

    void minute(long long n) {
        minutesDone_ += n;
        draw(false);
    }
    // Counts failed games as well, so the number of finished games reaches the total even when
    // some seeds fail.
    void gameDone(std::uint64_t seed, bool ok) {
        ++gamesDone_;
        if (!tty_)
            err_ << label_ << "game with seed " << seed << (ok ? " done" : " FAILED") << " ("
                 << gamesDone_ << " of " << games_ << ")\n";
        draw(true);
    }
    void finish() {
        if (tty_) err_ << "\n";
        err_.flush();
    }

  private:
    void draw(bool force) {
        if (!tty_) return;
        const auto now = std::chrono::steady_clock::now();
        // Minute ticks redraw at most once every 100 ms; a finished game forces a redraw so that
        // its count shows at once.
        if (!force && now - lastDraw_ < std::chrono::milliseconds(100)) return;
        lastDraw_ = now;
        constexpr int kWidth = 30;
        // Games shorter than a minute send no ticks, so a total of 0 shows a full bar instead of
        // dividing by zero. The cap at 1.0 keeps the count of dots below from going negative. With
        // 45 of 60 minutes done, part is 0.75, which fills 22 of the 30 places and prints 75%.
        const double part =
            minutes_ > 0
                ? std::min(1.0, static_cast<double>(minutesDone_) / static_cast<double>(minutes_))
                : 1.0;
        const int filled = static_cast<int>(part * kWidth);
        const double wall = std::chrono::duration<double>(now - start_).count();
        err_ << "\r" << label_ << "[" << std::string(static_cast<size_t>(filled), '#')
             << std::string(static_cast<size_t>(kWidth - filled), '.') << "] " << std::setw(3)
             << static_cast<int>(part * 100.0) << "%  " << gamesDone_ << "/" << games_ << " games, "
             << minutesDone_ << "/" << minutes_ << " simulated minutes, " << std::fixed
             << std::setprecision(1) << wall << " s " << std::flush;
    }

    std::ostream& err_;
    std::string label_;
    int games_;
    long long minutes_;
    bool tty_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_{};
    long long minutesDone_ = 0;
    int gamesDone_ = 0;
};

// A content folder holds the designer data; a report folder holds run.json.
bool isReportFolder(const fs::path& dir) {
    return fs::is_regular_file(dir / "run.json");
}
bool isContentFolder(const fs::path& dir) {
    return fs::is_regular_file(dir / "keys.json");
}

}  // namespace

bool SimulationRunInfo::write(const fs::path& reportDir, std::string& error) const {
    nlohmann::json j;
    j["games"] = games;
    j["seconds"] = seconds;
    j["firstSeed"] = firstSeed;
    j["contentDir"] = contentDir.string();
    j["jobs"] = jobs;
    j["wallSeconds"] = wallSeconds;
    j["finishedAt"] = finishedAt;
    j["failedSeeds"] = failed;
    std::ofstream out(reportDir / "run.json");
    out << j.dump(2) << "\n";
    if (!out.flush()) {
        error = "cannot write " + (reportDir / "run.json").string();
        return false;
    }
    return true;
}

// Use info only after a true return, since a failure midway leaves it partly filled. The first
// four values are required and at() throws without them; the others fall back to defaults.
bool SimulationRunInfo::read(const fs::path& reportDir, SimulationRunInfo& info,
                             std::string& error) {
    const fs::path file = reportDir / "run.json";
    std::ifstream in(file);
    if (!in) {
        error = file.string() + " cannot be read";
        return false;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        info.games = j.at("games").get<int>();
        info.seconds = j.at("seconds").get<double>();
        info.firstSeed = j.at("firstSeed").get<std::uint64_t>();
        info.contentDir = j.at("contentDir").get<std::string>();
        info.jobs = j.value("jobs", 1);
        info.wallSeconds = j.value("wallSeconds", 0.0);
        info.finishedAt = j.value("finishedAt", std::string());
        info.failed = j.value("failedSeeds", std::vector<std::uint64_t>());
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
    // The upper limit counts too: 0 and 1000001 are both refused.
    if (info.games < 1 || info.games > 1000000) {
        error = file.string() + ": \"games\" must be at least 1";
        return false;
    }
    return true;
}

// Needs options.simulate and options.seconds to be set, and jobs to be at least 1, or no game
// would ever start. True means that run.json was written and at least one game succeeded; the
// seeds that failed are in info.failed.
bool Simulation::playRun(const LaunchOptions& options, const fs::path& reportDir, int jobs,
                         const std::string& label, std::ostream& err, SimulationRunInfo& info) {
    const fs::path gamesDir = reportDir / "games";
    std::error_code ec;
    fs::create_directories(gamesDir, ec);
    if (ec) {
        err << "kestrune-keys: --report: cannot create " << gamesDir << ": " << ec.message()
            << "\n";
        return false;
    }
    const int games = *options.simulate;
    info = SimulationRunInfo{};
    info.games = games;
    info.seconds = *options.seconds;
    info.firstSeed = options.seed;
    info.contentDir = fs::absolute(options.contentDir, ec);
    info.jobs = jobs;
    // Files of an earlier run with these seeds must not pass for this run's.
    for (int i = 0; i < games; ++i) {
        // Seeds are consecutive: a first seed of 100 with 3 games uses 100, 101 and 102. The same
        // sum is used when the games are started.
        const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(i);
        fs::remove(SimulatedGame::seriesFile(gamesDir, seed), ec);
        fs::remove(SimulatedGame::milestonesFile(gamesDir, seed), ec);
    }

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        err << "kestrune-keys: --simulate: cannot create a pipe: " << std::strerror(errno) << "\n";
        return false;
    }
    // Only whole minutes produce ticks, so 90 seconds count as 1. The small addition keeps a
    // quotient a hair under a whole number from losing a minute.
    const long long minutesPerGame =
        static_cast<long long>(std::floor(*options.seconds / 60.0 + 1e-9));
    ProgressBar bar(err, label, games, minutesPerGame * games);
    const auto start = std::chrono::steady_clock::now();
    std::map<pid_t, std::uint64_t> running;
    int next = 0;
    // fork copies unflushed output into the child, where a later flush would print it a second
    // time.
    std::cout.flush();
    err.flush();
    bool stopped = false;
    while (next < games || !running.empty()) {
        // Ctrl-C (or SIGTERM, SIGHUP): the games being played stop, no new one starts.
        if (StopSignals::requested() && !stopped) {
            stopped = true;
            // Setting next to the total ends the starting of games, while the outer loop goes on
            // until the children already running have been reaped. The stopped flag makes sure
            // they are signalled once.
            next = games;
            for (const auto& [pid, seed] : running) ::kill(pid, SIGTERM);
        }
        // Tops up to the allowed number of processes. With 4 jobs and 10 games, four start on the
        // first pass and another follows as each one is reaped.
        while (next < games && static_cast<int>(running.size()) < jobs) {
            const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(next++);
            const pid_t pid = ::fork();
            if (pid < 0) {
                err << "kestrune-keys: --simulate: cannot start a process: " << std::strerror(errno)
                    << "\n";
                // The seed has already been taken from next, so a failed start counts as a failed
                // game and the loop moves on to the following seed.
                info.failed.push_back(seed);
                bar.gameDone(seed, false);
                continue;
            }
            if (pid == 0) {
                ::close(pipeFds[0]);
                const int code = playInChild(options, seed, gamesDir, pipeFds[1]);
                // _exit flushes no streams and runs no exit handlers, which keeps the child from
                // repeating the parent's cleanup; pending error text therefore has to be flushed
                // here.
                std::cerr.flush();
                ::_exit(code);
            }
            running[pid] = seed;
        }
        // The 50 ms limit is what paces the loop: without ticks it still comes round to notice
        // finished children and stop requests. A poll that fails or is interrupted simply falls
        // through to those checks.
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            // Data is known to be waiting, so this does not block. Each byte is one simulated
            // minute from some child, so the number of bytes read is the number of minutes.
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n > 0) bar.minute(n);
        }
        int status = 0;
        pid_t pid;
        // WNOHANG collects the children that have ended and returns 0 while others still run, so
        // several can be reaped in one pass without waiting.
        while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
            auto it = running.find(pid);
            if (it == running.end()) continue;
            // A child killed by a signal has no exit code and counts as failed, just like one that
            // returned 1.
            const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!ok) info.failed.push_back(it->second);
            bar.gameDone(it->second, ok);
            running.erase(it);
        }
    }
    // Ticks still in the pipe belong to finished games.
    ::close(pipeFds[1]);
    ::close(pipeFds[0]);
    bar.finish();
    // Leaving here means that an interrupted batch writes no run.json of its own.
    if (stopped) {
        err << "kestrune-keys: --simulate: interrupted; the report was not written.\n";
        return false;
    }
    info.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    info.finishedAt = utcNow();
    std::string error;
    if (!info.write(reportDir, error)) {
        err << "kestrune-keys: " << error << "\n";
        return false;
    }
    // Checked after run.json is written, so even a batch without a single success leaves its
    // failed seeds on record.
    if (static_cast<int>(info.failed.size()) == games) {
        err << "kestrune-keys: --simulate: no game could be played (see above).\n";
        return false;
    }
    return true;
}

int Simulation::run(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1.
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // More processes than games would be pointless: 8 jobs for 3 games become 3.
    const int used = std::min(jobs, *options.simulate);
    std::error_code ec;
    fs::create_directories(options.report, ec);
    if (ec) {
        err << "kestrune-keys: --report: cannot create " << options.report << ": " << ec.message()
            << "\n";
        return kExitRunFailed;
    }
    // Tested before the first game is played, so a mistyped folder fails at once and not after a
    // long simulation.
    if (!options.compare.empty() && !isReportFolder(options.compare) &&
        !isContentFolder(options.compare)) {
        err << "kestrune-keys: --compare: " << options.compare
            << " is neither a report folder (with run.json) nor a content folder (with "
               "keys.json).\n";
        return kExitBadCommandLine;
    }
    out << "Simulating " << *options.simulate << " game(s) of " << *options.seconds << " s, seeds "
        << options.seed << " to "
        << options.seed + static_cast<std::uint64_t>(*options.simulate - 1) << ", in " << used
        << " process(es)\n"
        << std::flush;

    SimulationRunInfo info;
    if (!playRun(options, options.report, used, "", err, info)) return kExitRunFailed;

    std::optional<fs::path> compareDir;
    if (!options.compare.empty()) {
        // The report test comes first, so a folder holding both run.json and keys.json is used as
        // a finished report and not simulated again.
        if (isReportFolder(options.compare)) {
            compareDir = options.compare;
        } else {
            // The same seeds and length with the other designer data, kept beside this report.
            LaunchOptions other = options;
            other.contentDir = options.compare;
            const fs::path dir = options.report / "compare";
            SimulationRunInfo otherInfo;
            out << "Simulating the same games with the content of " << options.compare << "\n"
                << std::flush;
            // A comparison that was interrupted or had no successful game ends the run before a
            // page is written.
            if (!playRun(other, dir, used, "compare ", err, otherInfo)) return kExitRunFailed;
            compareDir = dir;
        }
    }

    std::string error;
    const fs::path page = options.report / "index.html";
    if (!SimulationReport::writePage(options.report, compareDir, page, error)) {
        err << "kestrune-keys: " << error << "\n";
        return kExitRunFailed;
    }
    out << "Report: " << fs::absolute(page, ec).string() << " ("
        << *options.simulate - info.failed.size() << " game(s) in " << std::fixed
        << std::setprecision(1) << info.wallSeconds << " s of wall clock)\n";
    // The page exists by now even if some games failed, but the exit code still tells a calling
    // script that the batch was incomplete.
    if (!info.failed.empty()) {
        err << "kestrune-keys: " << info.failed.size()
            << " game(s) did not finish; the report leaves them out.\n";
        return kExitRunFailed;
    }
    return kExitOk;
}
