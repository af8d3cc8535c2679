// Frame cost of the engine itself: one idle frame of a scene of 1,000 objects, each with one
// trivial component, through the whole fixed frame order. Target: under 20 microseconds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "foundation/SingletonRegistry.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "support/TempDir.h"

namespace {

// Does what an idle game component does most frames: looks at one value and returns.
class Idler : public platform::Cloneable<Idler> {
  public:
    void update() override { ticks_ += object().activeSelf() ? 1 : 0; }

  private:
    long long ticks_ = 0;
};

void BM_IdleFrameOf1000Objects(benchmark::State& state) {
    kktest::TempDir save;
    Kestrune::Core::ResetAllSingletons();
    engine::EngineOptions options;
    options.saveDir = save.path();
    options.contentDir = KK_SOURCE_CONTENT_DIR;
    options.logToStderr = false;
    engine::Engine engine(options);
    const int count = static_cast<int>(state.range(0));
    engine.scenes().registerScene(0, "Bench", [count] {
        for (int i = 0; i < count; ++i) {
            auto o = platform::scenes().createObject("Object " + std::to_string(i));
            o->setLocalPosition({static_cast<float>(i % 10), static_cast<float>(i / 10), 0.0f});
            o->addComponent<Idler>();
        }
    });
    engine.scenes().loadSceneNow(0);
    engine.step();  // starts run on the first frame; measure the frames after it
    for (auto _ : state) engine.step();
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_IdleFrameOf1000Objects)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
