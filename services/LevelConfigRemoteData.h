#pragma once

#include <vector>

#include "services/LevelConfig.h"

namespace Kestrune::RemoteConfig {

// Which levels are switched off, and the level the sequence loops back to after the last one.
struct LevelConfigRemoteData {
    std::vector<LevelConfig> levelConfigs;
    int levelToLoopFrom = 0;  // 1-based

    // The isEnabled of the first entry for level index `index` (level number index + 1); true
    // when no entry names it.
    bool CheckIsLevelEnabled(int index) const {
        for (const LevelConfig& c : levelConfigs)
            if (c.levelNumber == index + 1) return c.isEnabled;
        return true;
    }
};

}  // namespace Kestrune::RemoteConfig
