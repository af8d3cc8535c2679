#pragma once

namespace Kestrune::RemoteConfig {

// The level at which the rate-us pop-up comes up.
struct PopupConfig {
    int rateUsPopupLevel = 0;
};

}  // namespace Kestrune::RemoteConfig
