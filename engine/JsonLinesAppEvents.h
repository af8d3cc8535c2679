#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/BoundedCapture.h"
#include "engine/JsonLinesFile.h"
#include "platform/AppEvents.h"

namespace engine {

// The app-events stand-in: each event becomes one JSON line in "<saveDir>/app_events.jsonl",
// {"time":"...","name":"...","params":{...}}, and goes to the capture that tests read.
class JsonLinesAppEvents : public platform::AppEvents {
  public:
    static constexpr const char* kFileName = "app_events.jsonl";

    JsonLinesAppEvents(const std::filesystem::path& saveDir, platform::Log& log);

    void logEvent(std::string name, std::optional<nlohmann::json> params = std::nullopt) override;

    const std::vector<nlohmann::json>& events() const { return events_.items(); }
    void clearEvents() { events_.clear(); }
    const std::filesystem::path& filePath() const { return file_.path(); }

  private:
    JsonLinesFile file_;
    BoundedCapture<nlohmann::json> events_{2000};
};

}  // namespace engine
