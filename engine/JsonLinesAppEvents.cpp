/*
 * Stamps each app event with the UTC time, appends it to the file and keeps it in the capture.
 */
#include "engine/JsonLinesAppEvents.h"

namespace engine {

JsonLinesAppEvents::JsonLinesAppEvents(const std::filesystem::path& saveDir, platform::Log& log)
    : file_(saveDir / kFileName, log) {}

void JsonLinesAppEvents::logEvent(std::string name, std::optional<nlohmann::json> params) {
    nlohmann::json event{{"time", JsonLinesFile::utcNow()}, {"name", std::move(name)}};
    if (params) event["params"] = std::move(*params);
    // Written before the push, which moves the event away.
    file_.append(event);
    events_.push(std::move(event));
}

}  // namespace engine
