#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace engine {

// Designer data read from the content folder on disk.
class ContentAssets : public platform::Assets {
  public:
    ContentAssets(std::filesystem::path contentDir, platform::Log& log);

    std::optional<nlohmann::json> loadJson(std::string_view name) const override;
    std::filesystem::path contentDir() const override { return dir_; }

    // Letters, digits, '_' and '-' in non-empty parts joined by '/': no dots, so no "..",
    // and no leading '/', so never an absolute path.
    static bool isValidName(std::string_view name);

  private:
    std::filesystem::path dir_;
    platform::Log& log_;
};

}  // namespace engine
