// The remote-configuration file as a broken download or a tester's edit leaves it: the stand-in
// reads it, warns about what it cannot use, and every typed read gives a value or the default.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/EngineLog.h"
#include "engine/JsonRemoteConfig.h"
#include "fuzz/FuzzSession.h"
#include "services/RemoteRecordJson.h"

namespace {

// The game's reading of one record text: taken whole, or refused naming the member.
template <class T>
void readRecord(const std::string& text) {
    T record{};
    try {
        Kestrune::RemoteConfig::RemoteRecordJson::Read(nlohmann::json::parse(text), record, false);
    } catch (const nlohmann::json::exception&) {
    } catch (const Kestrune::RemoteConfig::RemoteRecordJson::MemberError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSession& session = FuzzSession::get();
    const auto saveDir = session.root() / "remote";
    std::filesystem::create_directories(saveDir);
    {
        std::ofstream out(saveDir / engine::JsonRemoteConfig::kFileName,
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::EngineLog log(false);
    engine::JsonRemoteConfig config(session.contentDir(), saveDir, log);
    config.fetch();
    for (const char* key :
         {"LevelConfig", "SettingsOptions", "InterstitialOptions", "PopupConfig", "", "a"}) {
        (void)config.hasKey(key);
        (void)config.getString(key, "d");
        (void)config.getInt(key, 1);
        (void)config.getBool(key, true);
        (void)config.getFloat(key, 2.0f);
    }
    for (const char* key : {"level_config", "settings_options", "interstitial_options",
                            "popup_config", "LevelConfig"}) {
        const std::string text = config.getString(key, "");
        readRecord<Kestrune::RemoteConfig::LevelConfigRemoteData>(text);
        readRecord<Kestrune::RemoteConfig::SettingsOptions>(text);
        readRecord<Kestrune::RemoteConfig::InterstitialOptions>(text);
        readRecord<Kestrune::RemoteConfig::PopupConfig>(text);
    }
    return 0;
}
