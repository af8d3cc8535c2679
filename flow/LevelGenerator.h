#pragma once

#include <string>

#include "flow/GameLevelData.h"
#include "foundation/Singleton.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
}

namespace Managers {

class LevelManagerSOMode;

// Builds a level's decoration under the level parent of the game scene.
class LevelGenerator : public Kestrune::Core::Singleton<LevelGenerator> {
  public:
    // Designer-set.
    platform::Ref<platform::SceneObject> levelParent;
    platform::Ref<LevelManagerSOMode> levelManager;

    // Clears what the parent holds and copies the level's template under it.
    void GenerateLevel(const GameLevelData& level);
    // Destroys the parent's children at the end of the frame.
    void ClearPreviousLevelObjects();

    // The name of the level built last; empty before the first.
    const std::string& BuiltLevelName() const { return builtLevelName_; }

    std::string describe() const override;

  private:
    std::string builtLevelName_;
};

}  // namespace Managers
