/*
 * Builds the local services around one save folder and one log, and lends them to a registry as
 * plain pointers. The registry owns nothing: install() fills its fields, and the destructor clears
 * those that still point here. The registry must therefore outlive this object.
 */
#include "engine/LocalServices.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace {

std::filesystem::path orDefault(std::filesystem::path dir) {
    return dir.empty() ? LocalServices::defaultSaveDir() : std::move(dir);
}

}  // namespace

// Members are built in declaration order, so saveDir_ and log_ are ready for the services that
// take them, and analytics_ for adverts_. Only options.saveDir is moved from; contentDir is read
// several times.
LocalServices::LocalServices(LocalServicesOptions options)
    : saveDir_(orDefault(std::move(options.saveDir))),
      log_(options.logToStderr),
      saveStore_(saveDir_, log_, SqliteSaveStore::kBusyTimeoutMs,
                 options.freshSaveFileLater ? SqliteSaveStore::FreshFile::Later
                                            : SqliteSaveStore::FreshFile::Now),
      random_(options.seed),
      remoteConfig_(options.contentDir, saveDir_, log_),
      analytics_(saveDir_, log_, JsonLinesAnalytics::maxFileBytesFrom(options.contentDir, log_)),
      adverts_(analytics_),
      appEvents_(saveDir_, log_),
      debugConsole_(log_),
      os_(log_),
      assets_(options.contentDir, log_) {}

LocalServices::~LocalServices() {
    if (!installedInto_) return;
    platform::Services& s = *installedInto_;
    // Only the fields still pointing at ours: someone may have swapped one in meanwhile.
    auto drop = [](auto*& field, auto* mine) {
        if (field == mine) field = nullptr;
    };
    // The casts give the address of the base part, the type the registry holds. This body runs
    // before any member is destroyed, so the services still exist while their fields are cleared.
    drop(s.saveStore, static_cast<platform::SaveStore*>(&saveStore_));
    drop(s.log, static_cast<platform::Log*>(&log_));
    drop(s.random, static_cast<platform::Random*>(&random_));
    drop(s.remoteConfig, static_cast<platform::RemoteConfig*>(&remoteConfig_));
    drop(s.analytics, static_cast<platform::Analytics*>(&analytics_));
    drop(s.adverts, static_cast<platform::Adverts*>(&adverts_));
    drop(s.appEvents, static_cast<platform::AppEvents*>(&appEvents_));
    drop(s.haptics, static_cast<platform::Haptics*>(&haptics_));
    drop(s.debugConsole, static_cast<platform::DebugConsole*>(&debugConsole_));
    drop(s.os, static_cast<platform::Os*>(&os_));
    drop(s.audio, static_cast<platform::Audio*>(&audio_));
    drop(s.assets, static_cast<platform::Assets*>(&assets_));
}

void LocalServices::install(platform::Services& s) {
    s.saveStore = &saveStore_;
    s.log = &log_;
    s.random = &random_;
    s.remoteConfig = &remoteConfig_;
    s.analytics = &analytics_;
    s.adverts = &adverts_;
    s.appEvents = &appEvents_;
    s.haptics = &haptics_;
    s.debugConsole = &debugConsole_;
    s.os = &os_;
    s.audio = &audio_;
    s.assets = &assets_;
    // Only the latest registry is remembered, so a second install() elsewhere leaves the first
    // one's fields uncleared at destruction.
    installedInto_ = &s;
}

std::filesystem::path LocalServices::defaultSaveDir() {
    // XDG_DATA_HOME counts only when it is an absolute path, as the XDG base directory rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return std::filesystem::path(data) / "kestrune-keys";
    const char* home = std::getenv("HOME");
    // An unset or relative HOME gives way to the home folder in the user database. The pointer
    // goes into storage that getpwuid() owns and may overwrite, so it is used before any further
    // lookup.
    if (!home || home[0] != '/') {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (!home || home[0] != '/') {
        // With no absolute home at all, the folder goes under the working directory; the
        // error_code overload keeps a failure there from throwing.
        std::error_code ec;
        return std::filesystem::current_path(ec) / "kestrune-keys";
    }
    return std::filesystem::path(home) / ".local" / "share" / "kestrune-keys";
}

}  // namespace engine
