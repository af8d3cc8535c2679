#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace platform {

// The publisher's analytics service: level progress reports and named custom events.
class Analytics {
  public:
    using LevelListener = std::function<void(int levelNumber)>;

    // The designer's bound on the analytics file ("maxFileBytes" of analytics.json), in bytes.
    static constexpr int kLeastMaxFileBytes = 4 * 1024;
    static constexpr int kMostMaxFileBytes = 1 << 30;

    virtual ~Analytics() = default;

    virtual void levelStarted(int levelNumber) = 0;
    virtual void levelCompleted(int levelNumber) = 0;
    virtual void levelFailed(int levelNumber) = 0;
    virtual void customEvent(std::string name, int levelNumber,
                             std::optional<nlohmann::json> params = std::nullopt) = 0;

    // Other services (the interstitial one) answer level-completed reports. Returns an id
    // for removeLevelCompletedListener.
    virtual int addLevelCompletedListener(LevelListener listener) = 0;
    virtual void removeLevelCompletedListener(int id) = 0;
};

inline Analytics& analytics() {
    return *services().analytics;
}

}  // namespace platform
