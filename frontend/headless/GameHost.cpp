/*
 * Carries one engine session from construction to quit: the constructor prepares the engine,
 * screen and dump, boot() registers the scenes and loads scene 0, and frame() then steps the
 * engine. A request to start afresh is looked for after a step, and again on pause() and quit(),
 * so the scenes are not torn down in the middle of a step.
 */
#include "frontend/headless/GameHost.h"

#include <stdexcept>

#include "engine/InputState.h"
#include "foundation/SingletonRegistry.h"
#include "frontend/headless/ServiceStateSections.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"

#ifdef KK_HAS_GAME_SCENES
#include "game/GameScenes.h"
#endif

namespace {

// Called from the constructor's initialiser list, so the reset below happens before the new engine
// is constructed.
engine::EngineOptions engineOptions(const LaunchOptions& o) {
    // Singletons of an earlier session in this process point into a torn-down scene.
    Kestrune::Core::ResetAllSingletons();
    engine::EngineOptions e;
    e.saveDir = o.saveDir;
    e.contentDir = o.contentDir;
    e.seed = o.seed;
    e.logToStderr = !o.quiet;
    e.fixedStep = o.fixedStep;
    e.durableSaves = o.durableSaves;
    e.freshSaveFileLater = o.freshSaveFileLater;
    e.developerRun = o.developer;
    return e;
}

#ifndef KK_HAS_GAME_SCENES
void registerEmptyScene(platform::Scenes& scenes) {
    scenes.registerScene(0, "Empty", [] {
        platform::logWarning("This build has no game scenes; an empty scene runs");
    });
}
#endif

}  // namespace

GameHost::SceneRegistration GameHost::gameScenes() {
#ifdef KK_HAS_GAME_SCENES
    return registerGameScenes;
#else
    return registerEmptyScene;
#endif
}

GameHost::GameHost(const LaunchOptions& options, SceneRegistration registration)
    : options_(options),
      registration_(registration ? std::move(registration) : gameScenes()),
      engine_(engineOptions(options)),
      dump_(options.seed) {
    engine_.screen().resize(options.width, options.height);
    dump_.keepOff(engine_.local().saveStore().filePath());
    if (!options.remoteConfig.empty())
        engine_.local().remoteConfig().setRunOverride(options.remoteConfig);
}

GameHost::~GameHost() = default;

bool GameHost::boot() {
    ServiceStateSections::Add(engine_);
    registration_(engine_.scenes());
    if (engine_.scenes().sceneCountInBuildSettings() == 0) {
        platform::logError("No scenes are registered; there is nothing to load");
        return false;
    }
    engine_.scenes().loadSceneNow(0);
    if (engine_.scenes().activeSceneBuildIndex() != 0) return false;  // loadSceneNow logged why
    return true;
}

void GameHost::pause(bool paused) {
    startAfreshWhenAsked();
    paused_ = paused;
    engine_.pause(paused);
}

void GameHost::quit() {
    startAfreshWhenAsked();
    // Comes before the engine's quit, during which the components save and need the file.
    makeFreshSaveFile();
    engine_.quit();
}

void GameHost::makeFreshSaveFile() {
    engine_.local().saveStore().makeFreshFile();
}

engine::InputState& GameHost::input() {
    // The cast gives null both when no input is installed and when it is of another type, so
    // either case throws.
    auto* state = dynamic_cast<engine::InputState*>(platform::services().input);
    if (!state) throw std::logic_error("the engine has no input state installed");
    return *state;
}

bool GameHost::frame() {
    return frame(options_.fixedStep);
}

bool GameHost::frame(double realDelta) {
    // Tested before the step: with a limit of 3, the fourth call runs nothing, returns false and
    // leaves framesRun_ at 3.
    if (frameLimitReached() || stopRequested()) return false;
    engine_.step(realDelta);
    ++framesRun_;
    // A fresh start does not reset framesRun_, so the frame limit spans the erased game and the
    // new one together.
    startAfreshWhenAsked();
    return true;
}

void GameHost::startAfreshWhenAsked() {
    if (engine_.takeFreshStartRequest()) startAfresh();
}

void GameHost::startAfresh() {
    engine_.clearForFreshStart();
    // The class-wide instances pointed into the scenes just torn down.
    Kestrune::Core::ResetAllSingletons();
    platform::log("The save was erased; a fresh game starts");
    // Loaded last, so that the new scene 0 meets neither the old save nor a singleton of the old
    // scenes.
    engine_.scenes().loadSceneNow(0);
}

bool GameHost::readyToShow() {
    if (engine_.scenes().startsPending() || engine_.scenes().loadPending()) return false;
    if (platform::Camera::main()) return true;
    return platform::services().ui && !platform::ui().canvasesInDrawOrder().empty();
}

bool GameHost::frames(long long count) {
    // A count of 0 or less runs nothing and returns true.
    for (long long i = 0; i < count; ++i)
        if (!frame()) return false;
    return true;
}
