// What a decided player action costs to save: one move on the real game (the rules' decision,
// the keys handed over, and the outcome committed in one transaction, waited for until it is
// in the file), next to the bare SQLite upsert of SaveStoreBench. Each move is timed on its own
// clock from the tap that decides it to its commit: the landing of the keys between two moves is
// not part of it, nor are the benchmark's pauses, which cost a system call each. The moves are
// the game's own, on its store; `writes_per_action` counts, on a few moves more behind a
// recorder, the records an action wrote: only the ones it changed (here the two slots), all in
// one commit. `frame_us` is the part the frame spends: deciding and handing the records over;
// `cpu_us` is the move's processor time, to set beside the bare upsert's CPU column when the
// machine is loaded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "board/Grid.h"
#include "board/KeySlot.h"
#include "game/GameHarnessSupport.h"
#include "support/RecordingSaveStore.h"

namespace {

// The thread's own processor time: on a loaded machine it leaves out the time the move waited
// for a core, which the wall clock of a few microseconds cannot.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_CommittedMove(benchmark::State& state) {
    kktest::GameHarness game(kktest::GameHarness::afterTutorial());
    // A board of its own, whatever the fresh board is: six keys on slot 0 go to the empty slot
    // 3 and back.
    kktest::writeBoard(
        {{true, std::vector<int>(6, 0)}, kktest::mixed(7), kktest::mixed(5, 2, 1), {true, {}}});
    if (!game.relaunch()) {
        state.SkipWithError("the game did not start again on the bench's board");
        return;
    }
    KeySlot* a = Grid::I().allKeySlotList[0].get();
    KeySlot* b = Grid::I().allKeySlotList[3].get();
    if (!a || !b || a->keys.empty() || !b->keys.empty()) {
        state.SkipWithError("the board is not the one this measures (slot 0 keys, slot 3 empty)");
        return;
    }
    // One action first, so the save holds every record the game writes.
    a->Select();
    b->GetTheKeys(*a);
    game.seconds(1.0);
    std::swap(a, b);
    engine::SqliteSaveStore& store = game.engine().local().saveStore();
    // One move back and forth: the keys are lifted and land outside the measured part.
    using Clock = std::chrono::steady_clock;
    auto move = [&](double& onTheFrame, double& onTheCpu) {
        a->Select();
        const double cpuStart = threadCpuSeconds();
        const auto start = Clock::now();
        b->GetTheKeys(*a);  // decided and handed over
        const auto decided = Clock::now();
        store.waitForCommits();  // and in the file
        const auto committed = Clock::now();
        onTheCpu += threadCpuSeconds() - cpuStart;
        game.seconds(0.8);  // the keys land
        std::swap(a, b);
        onTheFrame += std::chrono::duration<double>(decided - start).count();
        return std::chrono::duration<double>(committed - start).count();
    };
    // The measured moves run on the game's own store, as a player's do; what a move writes is
    // counted on a few more behind a recorder, whose copy of each value is not the game's cost.
    double onTheFrame = 0.0, onTheCpu = 0.0;
    for (auto _ : state) state.SetIterationTime(move(onTheFrame, onTheCpu));
    const std::uint64_t saves = store.savesMade();
    constexpr int kCounted = 8;
    kktest::RecordingSaveStore recorder;
    double ignored = 0.0;
    for (int i = 0; i < kCounted; ++i) move(ignored, ignored);
    if (store.savesCommitted() != store.savesMade())
        state.SkipWithError("a move was not committed");
    state.counters["writes_per_action"] = static_cast<double>(recorder.writes().size()) / kCounted;
    state.counters["commits_per_action"] = static_cast<double>(recorder.transactions()) / kCounted;
    state.counters["saves_per_action"] = static_cast<double>(store.savesMade() - saves) / kCounted;
    state.counters["frame_us"] = onTheFrame * 1e6 / static_cast<double>(state.iterations());
    state.counters["cpu_us"] = onTheCpu * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CommittedMove)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
