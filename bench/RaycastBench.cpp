// Tap cost on a board-sized scene: 100 box colliders in a 10 x 10 grid under a turned, scaled
// board (three levels deep, like slots under the grid). Target: a ray cast from the main camera
// through a screen point in a few microseconds; the per-frame contact pass well under a frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "foundation/SingletonRegistry.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "support/TempDir.h"

namespace {

// An engine with a main camera and a board of 100 slot colliders.
struct Board {
    kktest::TempDir save;
    std::unique_ptr<engine::Engine> engine;
    platform::Camera* camera = nullptr;
    platform::SceneObject* firstSlot = nullptr;

    Board() {
        Kestrune::Core::ResetAllSingletons();
        engine::EngineOptions options;
        options.saveDir = save.path();
        options.contentDir = KK_SOURCE_CONTENT_DIR;
        options.logToStderr = false;
        engine = std::make_unique<engine::Engine>(options);
        engine->scenes().registerScene(0, "Bench", [this] {
            auto cam = platform::scenes().createObject("Main Camera");
            cam->setTag(platform::Camera::kMainCameraTag);
            cam->setPosition({0.0f, 0.0f, -20.0f});
            camera = &cam->addComponent<platform::Camera>();
            auto board = platform::scenes().createObject("Grid");
            board->setEulerAngles({-20.0f, 5.0f, 0.0f});
            board->setLocalScale({1.2f, 1.2f, 1.0f});
            for (int i = 0; i < 100; ++i) {
                auto slot = platform::scenes().createObject("Slot " + std::to_string(i));
                slot->setParent(board.get(), false);
                slot->setLocalPosition({float(i % 10) - 4.5f, float(i / 10) - 4.5f, 0.0f});
                auto tap = platform::scenes().createObject("Tap");
                tap->setParent(slot.get(), false);
                auto& c = tap->addComponent<platform::BoxCollider>();
                c.setSize({0.8f, 0.9f, 0.5f});
                if (i == 0) firstSlot = slot.get();
            }
        });
        engine->scenes().loadSceneNow(0);
        engine->step();
    }
};

void BM_RaycastHit100Colliders(benchmark::State& state) {
    Board board;
    const glm::vec2 screen(board.camera->worldToScreenPoint(board.firstSlot->position()));
    if (!platform::physics().raycast(board.camera->screenPointToRay(screen), 400.0f,
                                     platform::kAllLayers))
        state.SkipWithError("the bench ray should hit a slot");
    for (auto _ : state) {
        auto hit = platform::physics().raycast(platform::Camera::main()->screenPointToRay(screen),
                                               400.0f, platform::kAllLayers);
        benchmark::DoNotOptimize(hit);
    }
}

void BM_RaycastMiss100Colliders(benchmark::State& state) {
    Board board;
    const glm::vec2 screen(5.0f, 5.0f);  // a corner of the screen, off the board
    for (auto _ : state) {
        auto hit = platform::physics().raycast(board.camera->screenPointToRay(screen), 400.0f,
                                               platform::kAllLayers);
        benchmark::DoNotOptimize(hit);
    }
}

void BM_ContactPass100Colliders(benchmark::State& state) {
    Board board;
    for (auto _ : state) board.engine->physics().updateContacts();
}

}  // namespace

BENCHMARK(BM_RaycastHit100Colliders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastMiss100Colliders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactPass100Colliders)->Unit(benchmark::kMicrosecond);
