#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

// Reads one JSON file, telling a missing file apart from a broken one.
struct JsonFile {
    std::optional<nlohmann::json> value;
    bool missing = false;
    // For a file that exists but cannot be used: names the file and, for a parse error, the
    // line and column, e.g. "\"content/levels.json\": parse error at line 3, column 9: ...".
    std::string error;

    static JsonFile read(const std::filesystem::path& file);
};

}  // namespace engine
