// What a decided player action costs to save: one move on the real game (the rules' decision,
// the keys handed over, and the outcome committed in one transaction, waited for until it is
// in the file), next to the bare SQLite upsert of SaveStoreBench. `writes_per_action` counts
// the records the action wrote: only the ones it changed (here the two slots), all in one
// commit. `frame_us` is the part the frame spends: deciding and handing the records over.
#include <benchmark/benchmark.h>

#include <chrono>

#include "board/Grid.h"
#include "board/KeySlot.h"
#include "game/GameHarnessSupport.h"
#include "support/RecordingSaveStore.h"

namespace {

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
    kktest::RecordingSaveStore saves;
    engine::SqliteSaveStore& store = game.engine().local().saveStore();
    double onTheFrame = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        a->Select();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        b->GetTheKeys(*a);  // decided and handed over
        onTheFrame +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        store.waitForCommits();  // and in the file
        state.PauseTiming();
        game.seconds(0.8);  // the keys land
        std::swap(a, b);
        state.ResumeTiming();
    }
    state.counters["writes_per_action"] =
        static_cast<double>(saves.writes().size()) / static_cast<double>(state.iterations());
    state.counters["frame_us"] = onTheFrame * 1e6 / static_cast<double>(state.iterations());
    state.counters["commits_per_action"] =
        static_cast<double>(saves.transactions()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CommittedMove)->UseRealTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
