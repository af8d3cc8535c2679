#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/BoundedCapture.h"
#include "engine/JsonLinesFile.h"
#include "engine/ListenerList.h"
#include "platform/Analytics.h"

namespace engine {

// The analytics stand-in: every report becomes one JSON line in "<saveDir>/analytics.jsonl",
// e.g. {"time":"...","type":"levelCompleted","level":3} or
// {"time":"...","type":"custom","name":"unlocked_box_","level":1,"params":{...}},
// and the same object goes to the capture that tests read. The file keeps the newest events
// within a designer-set size ("maxFileBytes" of content/analytics.json, 1 MiB without it): it
// stands for what a sending back end holds while it cannot send.
class JsonLinesAnalytics : public platform::Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kSettingsFileName = "analytics.json";
    static constexpr std::size_t kDefaultMaxFileBytes = 1024 * 1024;
    static constexpr std::size_t kLeastMaxFileBytes = platform::Analytics::kLeastMaxFileBytes;

    JsonLinesAnalytics(const std::filesystem::path& saveDir, platform::Log& log,
                       std::size_t maxFileBytes = kDefaultMaxFileBytes);
    // The designer's size in "<contentDir>/analytics.json"; the default, with a warning naming
    // the file, the field and the value, when it cannot be used.
    static std::size_t maxFileBytesFrom(const std::filesystem::path& contentDir,
                                        platform::Log& log);

    void levelStarted(int levelNumber) override;
    void levelCompleted(int levelNumber) override;
    void levelFailed(int levelNumber) override;
    void customEvent(std::string name, int levelNumber,
                     std::optional<nlohmann::json> params = std::nullopt) override;

    int addLevelCompletedListener(LevelListener listener) override;
    void removeLevelCompletedListener(int id) override;

    // A view of the live capture, not a copy: later reports change it.
    const std::vector<nlohmann::json>& events() const { return events_.items(); }
    // Empties the capture only; lines already in the file stay.
    void clearEvents() { events_.clear(); }
    const std::filesystem::path& filePath() const { return file_.path(); }

  private:
    // The common path of all four event kinds, which keeps file and capture in step.
    void report(nlohmann::json event);

    JsonLinesFile file_;
    // The bound keeps a long session from growing memory without end; older events remain in the
    // file.
    BoundedCapture<nlohmann::json> events_{2000};
    ListenerList<int> completedListeners_;
};

}  // namespace engine
