#pragma once

namespace Kestrune::RemoteConfig {

// One level's remote switch.
struct LevelConfig {
    int levelNumber = 0;  // 1-based
    bool isEnabled = true;
};

}  // namespace Kestrune::RemoteConfig
