#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/PersistentSingleton.h"
#include "services/InterstitialOptions.h"
#include "services/LevelConfigRemoteData.h"
#include "services/PopupConfig.h"
#include "services/RemoteConfigJSONWrapper.h"
#include "services/SettingsOptions.h"

namespace Kestrune::RemoteConfig {

// The game's remote tuning records, read once per launch when the managers scene comes up.
// Only the level record is used by the game; the other three are kept for the features that
// will read them.
class RemoteConfigData : public Kestrune::Core::PersistentSingleton<RemoteConfigData> {
  public:
    // Designer-set: the remote keys and the default records.
    RemoteConfigJSONWrapper<LevelConfigRemoteData> levelConfig;
    RemoteConfigJSONWrapper<SettingsOptions> settingsOptions;
    RemoteConfigJSONWrapper<InterstitialOptions> interstitialOptions;
    RemoteConfigJSONWrapper<PopupConfig> popupOptions;

    void GetRemoteConfigValues();

    // The keys and default records of content/<name>.json; a wrong file throws
    // Kestrune::Core::ContentError naming the file and field.
    void LoadDefaults(const std::string& name = "remote_defaults");

    // The four records in use, by field name (state dump).
    nlohmann::json RecordsInUse() const;

    void awake() override;
    std::string describe() const override;
};

}  // namespace Kestrune::RemoteConfig
