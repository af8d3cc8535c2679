#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

// Dotted paths into the state JSON, as `expect` writes them: "game.balances.Dollar",
// "game.slots.0.keys". On a list, a number picks an element by position and any other word
// picks the first element whose "name" is that word, so scene objects can be reached by
// name: "objects.Board.children.Slot 3.active".
class StatePath {
  public:
    // The value at `path`, or nullptr when there is none. An empty path is the root.
    static const nlohmann::json* find(const nlohmann::json& root, std::string_view path);
};
