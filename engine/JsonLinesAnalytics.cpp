/*
 * Turns each level or custom event into a JSON object with a UTC time stamp and passes it to
 * report(), which writes it to the file and then to the in-memory capture. A completed level is
 * also announced to its listeners.
 */
#include "engine/JsonLinesAnalytics.h"

namespace engine {

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& saveDir, platform::Log& log)
    : file_(saveDir / kFileName, log) {}

void JsonLinesAnalytics::report(nlohmann::json event) {
    // The file goes first because the push below moves the event away.
    file_.append(event);
    events_.push(std::move(event));
}

void JsonLinesAnalytics::levelStarted(int levelNumber) {
    // Each inner pair starts with a string, so the JSON library builds an object from this list,
    // not an array.
    report({{"time", JsonLinesFile::utcNow()}, {"type", "levelStarted"}, {"level", levelNumber}});
}

void JsonLinesAnalytics::levelCompleted(int levelNumber) {
    report({{"time", JsonLinesFile::utcNow()}, {"type", "levelCompleted"}, {"level", levelNumber}});
    // Listeners run after the event is recorded, so one that reports something itself adds its
    // line after this one.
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
    // Without params the key is left out altogether, not written as null.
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
