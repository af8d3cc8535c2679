// End to end: the real game played headless by the autoplay player.
//   BM_AutoplayFrame: game-logic time of one frame (the engine step; the player's looking and
//     deciding is left out) while the board animates. Target: median under 50 microseconds.
//   BM_AutoplayHourMemory: resident memory after one simulated hour of play against that
//     after five simulated minutes. Target: within 10 %.
//   BM_SimulatedHour: one game of `--simulate` (seed 1, a simulated hour from a fresh save,
//     the player looking and tapping as it does there), on the one core it runs on. Target:
//     under 1 s of wall time, aiming at 0.7 s.
//   BM_AutoplayHourSaved: a simulated hour of `--autoplay` from a fresh save that is kept as a
//     player's is (durable, in TMPDIR: put it on the disk to measure), to the end of the
//     session (every save committed, the writer joined). Its wall time against
//     BM_SimulatedHour's: target within 1.2x. `MB_written` is what the process wrote to the
//     disk meanwhile (write_bytes of /proc/self/io): target at most 5 MB.
//   The frame's p99 with the save on the disk against the same on tmpfs (TMPDIR=/dev/shm):
//     BM_AutoplayFrame's `p99_all_us`, target within 1.2x.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/SensiblePlayerPolicy.h"
#include "board/Grid.h"
#include "board/KeySlot.h"
#include "frontend/headless/AutoplayDriver.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/LaunchOptions.h"
#include "frontend/headless/PlayerInput.h"
#include "frontend/headless/ProcessMemory.h"
#include "game/GameScenes.h"
#include "platform/Scenes.h"
#include "simulation/SimulatedGame.h"
#include "support/TempDir.h"

namespace {

constexpr int kGameScene = 2;
constexpr long long kFramesPerMinute = 60 * 60;

// One session of the game on a fresh save, with the autoplay player at the controls.
class AutoplayGame {
  public:
    explicit AutoplayGame(const std::filesystem::path& saveDir) {
        LaunchOptions options;
        options.headless = true;
        options.saveDir = saveDir;
        options.contentDir = KK_SOURCE_CONTENT_DIR;
        options.seed = 1;
        options.seedGiven = true;
        options.quiet = true;
        host_ = std::make_unique<GameHost>(options, registerGameScenes);
        input_ = std::make_unique<PlayerInput>(host_->input());
        booted_ = host_->boot();
        for (int i = 0;
             booted_ && i < 120 && platform::scenes().activeSceneBuildIndex() != kGameScene; ++i)
            host_->frame();
        booted_ = booted_ && platform::scenes().activeSceneBuildIndex() == kGameScene;
    }
    ~AutoplayGame() {
        input_.reset();
        host_.reset();
    }

    bool booted() const { return booted_; }

    // The player looks and perhaps taps (not timed), then the frame runs; `frameSeconds`
    // receives the engine step's time, and a tap's release frame is timed the same way.
    template <class OnFrame>
    void play(long long frames, OnFrame&& onFrame) {
        AutoplayDriver driver(policy_, *input_);
        driver.play(frames, [&] { timedFrame(onFrame); });
    }
    void play(long long frames) {
        play(frames, [](double, bool) {});
    }

    const SensiblePlayerPolicy& policy() const { return policy_; }

  private:
    // Keys are flying, dropping or merging somewhere on the board.
    static bool boardAnimating() {
        const Grid* grid = Grid::Existing();
        if (!grid) return false;
        return std::any_of(grid->allKeySlotList.begin(), grid->allKeySlotList.end(),
                           [](const auto& ref) {
                               const KeySlot* slot = ref.get();
                               return slot && slot->isUnlocked && !slot->isAvailable;
                           });
    }

    template <class OnFrame>
    void timedFrame(OnFrame& onFrame) {
        const bool animating = boardAnimating();
        const auto start = std::chrono::steady_clock::now();
        host_->frame();
        const auto end = std::chrono::steady_clock::now();
        onFrame(std::chrono::duration<double>(end - start).count(), animating || boardAnimating());
    }

    std::unique_ptr<GameHost> host_;
    std::unique_ptr<PlayerInput> input_;
    SensiblePlayerPolicy policy_;
    bool booted_ = false;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    const size_t i =
        std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i), values.end());
    return values[i];
}

void BM_AutoplayFrame(benchmark::State& state) {
    kktest::TempDir save;
    AutoplayGame game(save.path());
    if (!game.booted()) {
        state.SkipWithError("the game scene was not reached");
        return;
    }
    game.play(2 *
              kFramesPerMinute);  // past the fresh board: a few slots bought, keys of several kinds

    std::vector<double> animating, all;
    animating.reserve(static_cast<size_t>(state.max_iterations));
    all.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        double spent = 0.0;
        game.play(1, [&](double seconds, bool moving) {
            spent += seconds;
            all.push_back(seconds);
            if (moving) animating.push_back(seconds);
        });
        state.SetIterationTime(spent);
    }
    state.counters["median_animating_us"] = percentile(animating, 0.5) * 1e6;
    state.counters["p90_animating_us"] = percentile(animating, 0.9) * 1e6;
    state.counters["p99_animating_us"] = percentile(animating, 0.99) * 1e6;
    state.counters["median_all_us"] = percentile(all, 0.5) * 1e6;
    state.counters["p99_all_us"] = percentile(all, 0.99) * 1e6;
    state.counters["animating_share"] =
        all.empty() ? 0.0 : static_cast<double>(animating.size()) / static_cast<double>(all.size());
}

void BM_AutoplayHourMemory(benchmark::State& state) {
    for (auto _ : state) {
        kktest::TempDir save;
        AutoplayGame game(save.path());
        if (!game.booted()) {
            state.SkipWithError("the game scene was not reached");
            return;
        }
        game.play(5 * kFramesPerMinute);
        const std::optional<ProcessMemory> fiveMinutes = ProcessMemory::Read();
        game.play(55 * kFramesPerMinute);
        const std::optional<ProcessMemory> oneHour = ProcessMemory::Read();
        if (!fiveMinutes || !oneHour) {
            state.SkipWithError("/proc/self/status cannot be read");
            return;
        }
        state.counters["rss_5min_MiB"] = static_cast<double>(fiveMinutes->residentKiB) / 1024.0;
        state.counters["rss_1h_MiB"] = static_cast<double>(oneHour->residentKiB) / 1024.0;
        state.counters["rss_growth_pct"] =
            100.0 * static_cast<double>(oneHour->residentKiB - fiveMinutes->residentKiB) /
            static_cast<double>(fiveMinutes->residentKiB);
        state.counters["merges_1h"] = static_cast<double>(game.policy().counters().merges);
    }
}

void BM_SimulatedHour(benchmark::State& state) {
    LaunchOptions options;
    options.contentDir = KK_SOURCE_CONTENT_DIR;
    options.seconds = 3600.0;
    for (auto _ : state) {
        kktest::TempDir save;
        std::string error;
        const std::optional<GameSeries> game = SimulatedGame::play(
            options, 1, save.path(), [] {}, error);
        if (!game) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["minutes"] = static_cast<double>(game->rows.size());
    }
}

// Bytes this process has caused to be written to the disk so far; nullopt without /proc.
std::optional<long long> writtenBytes() {
    std::ifstream io("/proc/self/io");
    for (std::string name; io >> name;) {
        long long value = 0;
        if (!(io >> value)) break;
        if (name == "write_bytes:") return value;
    }
    return std::nullopt;
}

void BM_AutoplayHourSaved(benchmark::State& state) {
    double written = 0.0;
    for (auto _ : state) {
        kktest::TempDir save;
        const std::optional<long long> before = writtenBytes();
        {
            AutoplayGame game(save.path());
            if (!game.booted()) {
                state.SkipWithError("the game scene was not reached");
                return;
            }
            game.play(60 * kFramesPerMinute);
        }  // the session ends: what is still on its way is committed
        const std::optional<long long> after = writtenBytes();
        if (!before || !after) {
            state.SkipWithError("/proc/self/io cannot be read");
            return;
        }
        written += static_cast<double>(*after - *before);
    }
    state.counters["MB_written"] = written / 1e6 / static_cast<double>(state.iterations());
}

}  // namespace

// 20,000 frames: about six simulated minutes, spread over merges, deals, box feeds and shuffles.
BENCHMARK(BM_AutoplayFrame)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoplayHourMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SimulatedHour)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplayHourSaved)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
