#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Writes the player's progress: the slot records, the key progression, the box sequence and
// the balances. SaveAction puts all of it into one transaction, so a kill at any moment
// leaves a save of one moment of play; within it a key that already holds the value is not
// written again (an action costs the records it changed). Every progress key is written
// through here; outside SaveAction (the saving moments, a balance change) every write goes
// to the store.
class GameSave {
  public:
    // The decided outcome of a player action (or of any other change of the progress).
    static void SaveAction();

    static void WriteInt(const std::string& key, int value);
    static void WriteFloat(const std::string& key, float value);
    static void WriteRecord(const std::string& key, const nlohmann::json& record);
    static void Delete(const std::string& key);
    // A new session: nothing is known about what the store holds.
    static void Forget();

  private:
    static void Write(const std::string& key, const nlohmann::json& value, int kind);
};
