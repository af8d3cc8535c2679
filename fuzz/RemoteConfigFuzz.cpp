// The remote-configuration file as a broken download or a tester's edit leaves it: the stand-in
// reads it, warns about what it cannot use, and every typed read gives a value or the default.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/EngineLog.h"
#include "engine/JsonRemoteConfig.h"
#include "fuzz/FuzzSession.h"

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
    return 0;
}
