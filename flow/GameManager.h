#pragma once

#include <optional>
#include <string>

#include "flow/KestruneConfig.h"
#include "foundation/GameState.h"
#include "foundation/ManagerBase.h"
#include "platform/Ref.h"

namespace Managers {

class LevelManager;
class LevelManagerSOMode;
class LevelManagerSceneMode;

// Starts the game from the managers scene: reads the configuration, activates the level
// manager of the chosen delivery mode, loads the current level and reports level start,
// completion and failure to analytics.
class GameManager : public platform::Cloneable<GameManager, ManagerBase<GameManager, GameState>> {
  public:
    static constexpr int kGameSceneBuildIndex = 2;

    // Designer-set: the two level managers, on objects of their own (inactive until chosen).
    platform::Ref<LevelManagerSOMode> lmSoMode;
    platform::Ref<LevelManagerSceneMode> lmSceneMode;

    // Designer-set configuration; without one, the start reads the asset "KestruneConfig".
    void SetKestruneConfig(const KestruneConfig& config) { kestruneConfig = config; }

    void SetupStartLevel();
    void LevelCompleted();
    void LevelFailed();
    // The configuration in use; none before the start has read it.
    const KestruneConfig* GetKestruneConfig() const {
        return kestruneConfig ? &*kestruneConfig : nullptr;
    }
    void Reset();

    // The level manager the start chose; none before it.
    LevelManager* ActiveLevelManager() const;
    bool SceneMode() const { return kestruneConfig && kestruneConfig->sceneModeEnabled; }

    void awake() override;
    void start() override;
    std::string describe() const override;

  private:
    void SetLevelModeConfigs();

    std::optional<KestruneConfig> kestruneConfig;
    platform::Ref<LevelManager> levelManager;
    // A level was loaded by the last start: only such a level can be completed or failed.
    bool levelStarted_ = false;
};

}  // namespace Managers
