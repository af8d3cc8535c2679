#pragma once

#include <optional>
#include <vector>

#include "flow/GameLevelData.h"
#include "flow/LevelManager.h"
#include "platform/Ref.h"

namespace Managers {

class LevelGenerator;

// Asset mode: every level is built from its template inside the one game scene.
class LevelManagerSOMode : public platform::Cloneable<LevelManagerSOMode, LevelManager> {
  public:
    // Designer-set.
    bool editMode = false;
    std::optional<GameLevelData> currentGameLevelData;  // built last, or chosen for editing
    platform::Ref<LevelGenerator> levelGenerator;       // the game scene's, found when unset
    std::vector<GameLevelData> allLevels;               // by level index

    void SetMaxLevelCount() override;

    // For level-editing tools.
    void LoadLevelForEdit();
    void ClearTestLevel();
    const std::optional<GameLevelData>& GetCurrentGameLevelData() const {
        return currentGameLevelData;
    }

    std::string LoadedLevelName() const override;
    const char* ModeName() const override { return "asset"; }
    std::string describe() const override;

  protected:
    bool LoadLevel() override;

  private:
    const GameLevelData* GetCurrentLevelSo();
    LevelGenerator* Generator();
};

}  // namespace Managers
