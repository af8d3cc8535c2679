/*
 * Answers typed configuration lookups from up to three JSON files merged into one object. fetch()
 * reads them in order of rising priority: content folder, save folder, then the file for this run
 * if one is set. The getters all go through find() and return the caller's default when a key is
 * absent or has an unsuitable type, with a warning in the second case. Until the first fetch every
 * key counts as absent.
 */
#include "engine/JsonRemoteConfig.h"

#include <cmath>
#include <limits>

#include "engine/JsonFile.h"

namespace engine {

using platform::LogLevel;

JsonRemoteConfig::JsonRemoteConfig(std::filesystem::path contentDir, std::filesystem::path saveDir,
                                   platform::Log& log)
    : contentFile_(std::move(contentDir) / kFileName),
      overrideFile_(std::move(saveDir) / kFileName),
      log_(log) {}

void JsonRemoteConfig::fetch() {
    // Starting afresh makes keys that were removed from the files disappear on a repeated fetch.
    values_ = nlohmann::json::object();
    merge(contentFile_);
    merge(overrideFile_);
    if (!runFile_.empty()) {
        // merge() passes over a missing file in silence, which suits the two optional ones; a run
        // file was named on purpose, so its absence is reported here.
        if (!std::filesystem::exists(runFile_))
            log_.write(LogLevel::Warning, "Remote configuration \"" + runFile_.string() +
                                              "\" does not exist; its values are not used.");
        merge(runFile_);
    }
    // Set even if no file could be used; the lookups then find an empty object.
    fetched_ = true;
}

void JsonRemoteConfig::merge(const std::filesystem::path& file) {
    JsonFile read = JsonFile::read(file);
    if (read.missing) return;  // neither file is required
    if (!read.value) {
        log_.write(LogLevel::Warning,
                   "Remote configuration " + read.error + "; its values are not used.");
        return;
    }
    if (!read.value->is_object()) {
        log_.write(LogLevel::Warning,
                   "Remote configuration \"" + file.string() +
                       "\" is not a JSON object of keys and values; its values are not used.");
        return;
    }
    // Replaces whole top-level values and does not merge nested ones: {"a":{"x":1}} followed by
    // {"a":{"y":2}} leaves {"a":{"y":2}}.
    for (auto& [key, value] : read.value->items()) values_[key] = std::move(value);
}

const nlohmann::json* JsonRemoteConfig::find(std::string_view key) const {
    if (!fetched_) return nullptr;
    auto it = values_.find(key);
    // The pointer leads into values_, so it must not be kept across another fetch().
    return it == values_.end() ? nullptr : &*it;
}

void JsonRemoteConfig::wrongType(std::string_view key, const char* wanted) const {
    log_.write(LogLevel::Warning, "Remote configuration value \"" + std::string(key) +
                                      "\" is not " + wanted + "; using the default.");
}

bool JsonRemoteConfig::hasKey(std::string_view key) const {
    // A key whose value is null counts as present, yet the typed getters refuse it and return the
    // default.
    return find(key) != nullptr;
}

std::string JsonRemoteConfig::getString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = find(key);
    if (!v) return std::string(defaultValue);
    // Returned without the JSON quotes, which dump() would add.
    if (v->is_string()) return v->get<std::string>();
    // The service delivers records as JSON text; the local file may write them as objects.
    if (v->is_object() || v->is_array())
        return v->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    wrongType(key, "a text");
    return std::string(defaultValue);
}

int JsonRemoteConfig::getInt(std::string_view key, int defaultValue) const {
    const auto* v = find(key);
    if (!v) return defaultValue;
    // True for signed and unsigned integers alike. A number written as 3.0 is stored as floating
    // point and gets the default.
    if (v->is_number_integer()) {
        // Unsigned values beyond int64 fail the range check too.
        if (v->is_number_unsigned() &&
            v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return static_cast<int>(v->get<std::uint64_t>());
        // The parser stores non-negative integers as unsigned and negative ones as signed. Thus
        // 3000000000 fails the check above, skips this branch and ends in the warning, while -5 is
        // converted here.
        if (!v->is_number_unsigned()) {
            const auto n = v->get<std::int64_t>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return static_cast<int>(n);
        }
    }
    wrongType(key, "a whole number in int range");
    return defaultValue;
}

bool JsonRemoteConfig::getBool(std::string_view key, bool defaultValue) const {
    const auto* v = find(key);
    if (!v) return defaultValue;
    // Only a JSON true or false will do; 1 or "true" gives the warning and the default.
    if (v->is_boolean()) return v->get<bool>();
    wrongType(key, "true or false");
    return defaultValue;
}

float JsonRemoteConfig::getFloat(std::string_view key, float defaultValue) const {
    const auto* v = find(key);
    if (!v) return defaultValue;
    // Whole numbers pass too, so 2 is read as 2.0.
    if (v->is_number()) {
        const double d = v->get<double>();
        // Checked as a double before narrowing, because a value such as 1e39 does not fit a float.
        if (std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max())
            return static_cast<float>(d);
    }
    wrongType(key, "a number in float range");
    return defaultValue;
}

}  // namespace engine
