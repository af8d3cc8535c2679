/*
 * Turns game events into JSON objects and passes each one through report, which hands it to the
 * file in the save folder and then to events_. The level and custom methods build the object with
 * a UTC time and a type; levelCompleted also notifies its listeners. Separately, maxFileBytesFrom
 * works out the file's size limit from a settings file in the content folder, falling back to a
 * default.
 */
#include "engine/JsonLinesAnalytics.h"

#include "engine/JsonFile.h"

namespace engine {

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& saveDir, platform::Log& log,
                                       std::size_t maxFileBytes)
    : file_(saveDir / kFileName, log, maxFileBytes) {}

std::size_t JsonLinesAnalytics::maxFileBytesFrom(const std::filesystem::path& contentDir,
                                                 platform::Log& log) {
    const std::filesystem::path file = contentDir / kSettingsFileName;
    const JsonFile read = JsonFile::read(file);
    // A missing settings file is a normal case and stays silent; the failures below log a warning.
    if (read.missing) return kDefaultMaxFileBytes;
    // Logs and returns the default in one go, so a failed check can return its result. The reason
    // must read on from "Analytics settings", as in: "levels.json" has no field.
    auto useDefault = [&](const std::string& why) {
        std::string text = "Analytics settings ";
        text.append(why).append("; the analytics file keeps at most ");
        text.append(std::to_string(kDefaultMaxFileBytes)).append(" bytes.");
        log.write(platform::LogLevel::Warning, text);
        return kDefaultMaxFileBytes;
    };
    if (!read.value) return useDefault(read.error);
    // A root that is not an object, such as an array, also gives null and is reported as a missing
    // field. The pointer looks into read, which outlives its use.
    const nlohmann::json* value = read.value->is_object() && read.value->contains("maxFileBytes")
                                      ? &(*read.value)["maxFileBytes"]
                                      : nullptr;
    std::string name(1, '"');
    name.append(file.string()).push_back('"');
    if (!value) return useDefault(name + " has no field \"maxFileBytes\"");
    constexpr long long kMost = platform::Analytics::kMostMaxFileBytes;
    // The type test comes first because get would throw on a string and cut 1.5 down to 1. Both
    // bounds are themselves accepted.
    if (!value->is_number_integer() ||
        value->get<long long>() < static_cast<long long>(kLeastMaxFileBytes) ||
        value->get<long long>() > kMost) {
        std::string why = name;
        why.append(": \"maxFileBytes\" is ").append(value->dump());
        why.append(", expected a whole number of bytes from ");
        why.append(std::to_string(kLeastMaxFileBytes)).append(" to ").append(std::to_string(kMost));
        return useDefault(why);
    }
    return static_cast<std::size_t>(value->get<long long>());
}

void JsonLinesAnalytics::report(nlohmann::json event) {
    // The file gets the event before the move empties it.
    file_.append(event);
    events_.push(std::move(event));
}

void JsonLinesAnalytics::levelStarted(int levelNumber) {
    report({{"time", JsonLinesFile::utcNow()}, {"type", "levelStarted"}, {"level", levelNumber}});
}

void JsonLinesAnalytics::levelCompleted(int levelNumber) {
    report({{"time", JsonLinesFile::utcNow()}, {"type", "levelCompleted"}, {"level", levelNumber}});
    // Notified after the report, so an event that a listener reports in turn is recorded after
    // this completion.
    completedListeners_.notify(levelNumber);
}

void JsonLinesAnalytics::levelFailed(int levelNumber) {
    report({{"time", JsonLinesFile::utcNow()}, {"type", "levelFailed"}, {"level", levelNumber}});
}

void JsonLinesAnalytics::customEvent(std::string name, int levelNumber,
                                     std::optional<nlohmann::json> params) {
    nlohmann::json event{{"time", JsonLinesFile::utcNow()},
                         {"type", "custom"},
                         {"name", std::move(name)},
                         {"level", levelNumber}};
    // Without params the field is absent, not null.
    if (params) event["params"] = std::move(*params);
    report(std::move(event));
}

int JsonLinesAnalytics::addLevelCompletedListener(LevelListener listener) {
    return completedListeners_.add(std::move(listener));
}

void JsonLinesAnalytics::removeLevelCompletedListener(int id) {
    completedListeners_.remove(id);
}

}  // namespace engine
