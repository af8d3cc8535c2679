#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform {

// Named sections that subsystems add to the state dump, so automation can read the game's
// own view of itself (balances, slots, boxes ...) next to the scene tree:
//   platform::stateSections().add("game", [this] { return nlohmann::json{...}; });
// A section is collected each time the state is dumped or checked, so it always reads live
// values. Whoever adds a section that captures an object removes it when the object goes.
class StateSections {
  public:
    using Provider = std::function<nlohmann::json()>;

    virtual ~StateSections() = default;

    // Adds or replaces the section `name`. Names are plain words (letters, digits, '_', '-');
    // anything else, and the names the dump itself uses ("frame", "time", "seed", "scene",
    // "objects", "log"), is refused with a warning and false.
    virtual bool add(const std::string& name, Provider provider) = 0;
    virtual void remove(const std::string& name) = 0;
    virtual bool has(const std::string& name) const = 0;
    virtual std::vector<std::string> names() const = 0;  // in the order they were added
    // Every section as {name: value}. A provider that throws gives {"error": message} for its
    // section only.
    virtual nlohmann::json collect() const = 0;
    // One section as collect() gives it; null when there is no such section.
    virtual nlohmann::json collectSection(const std::string& name) const = 0;
};

inline StateSections& stateSections() {
    return *services().stateSections;
}

}  // namespace platform
