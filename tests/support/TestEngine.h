#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "foundation/SingletonRegistry.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "support/TempDir.h"

namespace kktest {

// The number of the frame the running engine is on.
inline long long frameNow() {
    return platform::time().frameCount();
}

// Boots a headless engine on a save folder of its own, the way the game host does: every
// singleton's class-wide instance is cleared before the engine starts, so nothing bound by an
// earlier engine of the same test process is seen. relaunch() starts a new engine on the same
// save folder (with the same registered scenes) to test what survives a restart.
//     kktest::TestEngine app;
//     app.addScene(0, "Game", [] { ... });
//     app.loadScene(0);
//     app->runFrames(3);
class TestEngine {
  public:
    explicit TestEngine(std::uint64_t seed = 1) : seed_(seed) { boot(); }
    ~TestEngine() { shutdown(); }
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }
    const std::filesystem::path& saveDir() const { return saveDir_.path(); }
    // The captured log lines of the running engine.
    engine::EngineLog& log() { return engine_->local().log(); }

    // Registers a scene builder (an empty scene when none is given) under `buildIndex`.
    void addScene(
        int buildIndex, std::string name, platform::SceneBuilder builder = [] {}) {
        scenes_[buildIndex] = {name, builder};
        engine_->scenes().registerScene(buildIndex, std::move(name), std::move(builder));
    }
    // Loads at once, outside a frame.
    void loadScene(int buildIndex) { engine_->scenes().loadSceneNow(buildIndex); }

    // Ends the running engine (objects torn down, services uninstalled) and boots a new one on
    // the same save folder with the same scenes registered; nothing is loaded yet.
    void relaunch() {
        shutdown();
        boot();
        for (auto& [index, entry] : scenes_)
            engine_->scenes().registerScene(index, entry.first, entry.second);
    }

  private:
    void boot() {
        Kestrune::Core::ResetAllSingletons();
        engine::EngineOptions options;
        options.saveDir = saveDir_.path();
#ifdef KK_SOURCE_CONTENT_DIR
        options.contentDir = KK_SOURCE_CONTENT_DIR;
#endif
        options.seed = seed_;
        options.logToStderr = false;
        engine_ = std::make_unique<engine::Engine>(std::move(options));
    }
    void shutdown() {
        engine_.reset();
    }

    std::uint64_t seed_;
    TempDir saveDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::map<int, std::pair<std::string, platform::SceneBuilder>> scenes_;
};

}  // namespace kktest
