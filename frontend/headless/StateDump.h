#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {
class SceneObject;
}

// The game's state as JSON, for `dump` and `expect`:
//   frame, time {game, real, scale}, seed, scene {buildIndex, name},
//   objects: the scene tree, each {name, active, position [x, y, z] (world), components
//            [{type, enabled, info}], children [...]},
//   log: [{level, text}] the lines since the last dump,
//   then every section that subsystems added through platform::stateSections().
class StateDump {
  public:
    explicit StateDump(std::uint64_t seed = 0) : seed_(seed) {}

    // `consumeLog`: the log lines included count as reported, so the next state starts after
    // them (a dump does this; an expectation only looks).
    nlohmann::json build(bool consumeLog);
    // Builds with consumeLog and writes the JSON (indented) to `file`, creating its folder.
    // False with `error` set when the file cannot be written, or when it is the save's file or
    // one of SQLite's files beside it: a dump never replaces the player's progress.
    bool writeFile(const std::filesystem::path& file, std::string& error);
    // The save file that dumps must leave alone.
    void keepOff(const std::filesystem::path& saveFile) { saveFile_ = saveFile; }

    static nlohmann::json objectTree(const platform::SceneObject& object);
    // JSON as text, with any ill-formed UTF-8 (a log line quoting a damaged file, say) replaced
    // rather than failing the dump.
    static std::string text(const nlohmann::json& value, int indent = -1);

  private:
    std::uint64_t seed_;
    std::uint64_t logCursor_ = 0;  // index of the first log line not yet dumped
    std::filesystem::path saveFile_;
};
