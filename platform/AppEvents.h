#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace platform {

// A social network's app-events service: named events with optional parameters.
class AppEvents {
  public:
    virtual ~AppEvents() = default;
    virtual void logEvent(std::string name,
                          std::optional<nlohmann::json> params = std::nullopt) = 0;
};

inline AppEvents& appEvents() {
    return *services().appEvents;
}

}  // namespace platform
