#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/RemoteConfig.h"

namespace engine {

// The remote-configuration stand-in: a JSON object of key -> value in the content folder
// ("remote_config.json", the designer's values), overridden key by key by the same file in
// the save folder, where a tester can switch values for one player. Fetching reads them at
// once; a run may name a third file (--remote-config) that overrides both. A file that is not
// a JSON object is reported with a warning naming it and
// contributes nothing.
class JsonRemoteConfig : public platform::RemoteConfig {
  public:
    static constexpr const char* kFileName = "remote_config.json";

    JsonRemoteConfig(std::filesystem::path contentDir, std::filesystem::path saveDir,
                     platform::Log& log);

    // A file of this run's values, read after the other two (so its keys win).
    void setRunOverride(std::filesystem::path file) { runFile_ = std::move(file); }

    void fetch() override;
    bool fetched() const override { return fetched_; }

    bool hasKey(std::string_view key) const override;
    std::string getString(std::string_view key, std::string_view defaultValue) const override;
    int getInt(std::string_view key, int defaultValue) const override;
    bool getBool(std::string_view key, bool defaultValue) const override;
    float getFloat(std::string_view key, float defaultValue) const override;

  private:
    const nlohmann::json* find(std::string_view key) const;
    void wrongType(std::string_view key, const char* wanted) const;
    void merge(const std::filesystem::path& file);

    std::filesystem::path contentFile_;
    std::filesystem::path overrideFile_;
    std::filesystem::path runFile_;
    platform::Log& log_;
    nlohmann::json values_ = nlohmann::json::object();
    bool fetched_ = false;
};

}  // namespace engine
