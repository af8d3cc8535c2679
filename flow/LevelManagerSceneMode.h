#pragma once

#include <string>
#include <vector>

#include "flow/LevelManager.h"

namespace Managers {

// Scene mode: level index i is the scene at build index i + 2.
class LevelManagerSceneMode : public platform::Cloneable<LevelManagerSceneMode, LevelManager> {
  public:
    static constexpr int nonLevelSceneCount = 2;

    // Designer-set: the level names by level index (for the dump and logs).
    std::vector<std::string> levelNames;

    void SetMaxLevelCount() override;

    std::string LoadedLevelName() const override;
    const char* ModeName() const override { return "scene"; }
    std::string describe() const override;

  protected:
    bool LoadLevel() override;

  private:
    int loadedLevelIndex_ = -1;
};

}  // namespace Managers
