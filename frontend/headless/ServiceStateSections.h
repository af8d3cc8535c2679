#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
}

// The dump sections that show what the game sent to the local services:
//   analytics   every event reported so far as a short text: "levelStarted 1",
//               "levelCompleted 4", "custom unlocked_box_ 1"
//   save        every key of the save store with its value
class ServiceStateSections {
  public:
    static void Add(engine::Engine& engine);
    static std::string ShortText(const nlohmann::json& event);
};
