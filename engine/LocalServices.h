#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/ContentAssets.h"
#include "engine/EngineLog.h"
#include "engine/JsonLinesAnalytics.h"
#include "engine/JsonLinesAppEvents.h"
#include "engine/JsonRemoteConfig.h"
#include "engine/LocalAdverts.h"
#include "engine/RecentLogConsole.h"
#include "engine/RecordingAudio.h"
#include "engine/RecordingHaptics.h"
#include "engine/SeededRandom.h"
#include "engine/SqliteSaveStore.h"
#include "engine/XdgOs.h"
#include "platform/Platform.h"

namespace engine {

struct LocalServicesOptions {
    std::filesystem::path saveDir;  // empty: LocalServices::defaultSaveDir()
    std::filesystem::path contentDir;
    std::uint64_t seed = 1;
    bool logToStderr = true;
    // A player without a save starts in memory; the front end makes the file (see
    // SqliteSaveStore::FreshFile).
    bool freshSaveFileLater = false;
};

// One local implementation of each service the game only calls (save store, log, random,
// remote configuration, analytics, adverts, app events, haptics, debug console, OS, audio,
// assets), wired together: the adverts answer the analytics' level-completed reports and
// the console reads the log.
class LocalServices {
  public:
    explicit LocalServices(LocalServicesOptions options);
    ~LocalServices();  // takes its services out of the registry it was installed into
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // Points the registry's fields for these kinds at this object's services.
    void install(platform::Services& services);

    // "$XDG_DATA_HOME/kestrune-keys/", or "~/.local/share/kestrune-keys/".
    static std::filesystem::path defaultSaveDir();

    const std::filesystem::path& saveDir() const { return saveDir_; }

    EngineLog& log() { return log_; }
    SqliteSaveStore& saveStore() { return saveStore_; }
    SeededRandom& random() { return random_; }
    JsonRemoteConfig& remoteConfig() { return remoteConfig_; }
    JsonLinesAnalytics& analytics() { return analytics_; }
    LocalAdverts& adverts() { return adverts_; }
    JsonLinesAppEvents& appEvents() { return appEvents_; }
    RecordingHaptics& haptics() { return haptics_; }
    RecentLogConsole& debugConsole() { return debugConsole_; }
    XdgOs& os() { return os_; }
    RecordingAudio& audio() { return audio_; }
    ContentAssets& assets() { return assets_; }

  private:
    // Declaration order is construction order: the log first, the listeners after what they
    // listen to, so they go away first.
    std::filesystem::path saveDir_;
    EngineLog log_;
    SqliteSaveStore saveStore_;
    SeededRandom random_;
    JsonRemoteConfig remoteConfig_;
    JsonLinesAnalytics analytics_;
    LocalAdverts adverts_;
    JsonLinesAppEvents appEvents_;
    RecordingHaptics haptics_;
    RecentLogConsole debugConsole_;
    XdgOs os_;
    RecordingAudio audio_;
    ContentAssets assets_;
    platform::Services* installedInto_ = nullptr;
};

}  // namespace engine
