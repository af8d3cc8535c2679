/*
 * Turns a checked name into the path of a .json file under the content folder and returns the
 * parsed value, or logs an error and returns nothing.
 */
#include "engine/ContentAssets.h"

#include "engine/JsonFile.h"

namespace engine {

ContentAssets::ContentAssets(std::filesystem::path contentDir, platform::Log& log)
    : dir_(std::move(contentDir)), log_(log) {}

bool ContentAssets::isValidName(std::string_view name) {
    bool partStarted = false;
    for (char c : name) {
        if (c == '/') {
            if (!partStarted) return false;  // leading '/' or an empty part
            partStarted = false;
            continue;
        }
        // Plain range checks, unlike isalnum, do not change with the locale.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!allowed) return false;
        partStarted = true;
    }
    return partStarted;  // also refuses "" and a trailing '/'
}

std::optional<nlohmann::json> ContentAssets::loadJson(std::string_view name) const {
    // Must come before the path is built: joining an absolute path would replace dir_ altogether.
    if (!isValidName(name)) {
        log_.write(platform::LogLevel::Error,
                   "Content name \"" + std::string(name) +
                       "\" is not valid: use letters, digits, '_', '-' and '/' only.");
        return std::nullopt;
    }
    const std::filesystem::path file = dir_ / (std::string(name) + ".json");
    JsonFile read = JsonFile::read(file);
    if (!read.value) {
        log_.write(platform::LogLevel::Error, "Content file " + read.error);
        return std::nullopt;
    }
    // A member is not moved implicitly on return, so without std::move the whole JSON tree would
    // be copied.
    return std::move(read.value);
}

}  // namespace engine
