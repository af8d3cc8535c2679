// Frame cost of the tween service and the routine scheduler at frame stage 5.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Engine.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"
#include "support/TempDir.h"

namespace {

// A headless engine with one empty scene loaded, logging to the capture only.
struct BenchApp {
    kktest::TempDir save;
    engine::Engine app{engine::EngineOptions{save.path(), {}, 1, false, 1.0 / 60.0}};
    BenchApp() {
        app.scenes().registerScene(0, "Bench", [] {});
        app.scenes().loadSceneNow(0);
    }
    engine::Engine& engine() { return app; }
};

// Keeps `count` move tweens running on `count` objects: every tween is restarted from its
// on-complete, as a flight chain would, so the measured frames always advance the full set.
void BM_TweenFrame_MoveTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchApp app;
    std::vector<platform::SceneObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) objects.push_back(platform::scenes().createObject("key").get());
    std::function<void(platform::SceneObject*, int)> fly = [&fly](platform::SceneObject* o,
                                                                  int leg) {
        const glm::vec3 to = leg % 2 == 0 ? glm::vec3(5, 3, 0) : glm::vec3(-5, -3, 0);
        platform::tweens()
            .move(*o, to, 2.0f)
            .setEase(platform::Ease::OutCubic)
            .onComplete([&fly, o, leg] { fly(o, leg + 1); });
    };
    for (int i = 0; i < count; ++i) fly(objects[static_cast<size_t>(i)], i);
    app.engine().step();  // every tween has started
    auto& tweens = app.engine().tweens();
    for (auto _ : state) {
        app.engine().time().advance(1.0 / 60.0);
        tweens.tick();
    }
    state.counters["tweens"] = static_cast<double>(platform::tweens().activeCount());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenFrame_MoveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Waker : platform::Component {
    long long wakes = 0;
    platform::Routine EveryFrame() {
        for (;;) {
            co_await platform::NextFrame{};
            ++wakes;
        }
    }
    platform::Routine Timed(float seconds) {
        for (;;) {
            co_await platform::WaitSeconds{seconds};
            ++wakes;
        }
    }
};

// `count` routines; range(1) = 0: all wake every frame; 1: timed waits of 0.5 s (one in 30
// frames wakes), the common case of routines pausing between key flights.
void BM_RoutineFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool timed = state.range(1) != 0;
    BenchApp app;
    auto& waker = platform::scenes().createObject("slot")->addComponent<Waker>();
    for (int i = 0; i < count; ++i)
        platform::startRoutine(waker, timed ? waker.Timed(0.5f) : waker.EveryFrame());
    auto& routines = app.engine().routines();
    for (auto _ : state) {
        app.engine().time().advance(1.0 / 60.0);
        routines.tick();
    }
    state.counters["wakes/frame"] = benchmark::Counter(static_cast<double>(waker.wakes) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RoutineFrame)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
