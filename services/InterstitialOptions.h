#pragma once

#include <string>

namespace Kestrune::RemoteConfig {

// Where interstitials are placed and how long a win waits before one.
struct InterstitialOptions {
    std::string interPlacement;
    float interWinWaitTime = 0.0f;
};

}  // namespace Kestrune::RemoteConfig
