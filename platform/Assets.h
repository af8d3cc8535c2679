#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/Platform.h"

namespace platform {

// The designer data shipped with the game, read by name.
class Assets {
  public:
    virtual ~Assets() = default;
    // Reads "<contentDir>/<name>.json". A name is letters, digits, '_', '-' and '/' between
    // non-empty parts, so it always stays inside the content folder. Missing or malformed
    // files are logged as errors (naming the file, and the position for a parse error) and
    // give nullopt.
    virtual std::optional<nlohmann::json> loadJson(std::string_view name) const = 0;
    virtual std::filesystem::path contentDir() const = 0;
};

inline Assets& assets() {
    return *services().assets;
}

}  // namespace platform
