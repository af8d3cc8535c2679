#pragma once

namespace Kestrune::RemoteConfig {

// The sound and haptics settings a new player starts with.
struct SettingsOptions {
    bool isSoundEnabledOnStart = true;
    bool isHapticEnabledOnStart = true;
};

}  // namespace Kestrune::RemoteConfig
