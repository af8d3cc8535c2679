#pragma once

#include <nlohmann/json.hpp>
#include <string>

struct KeySlotData;
struct GeneratedBoxData;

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
    // The same for the records kept as structs: within SaveAction, a record equal to the one
    // last written under its key through here is passed over before it is turned into JSON
    // (an action changes a slot or two, and every slot and box is looked at).
    static void WriteRecord(const std::string& key, const KeySlotData& record);
    static void WriteRecord(const std::string& key, const GeneratedBoxData& record);
    static void Delete(const std::string& key);
    // A new session: nothing is known about what the store holds.
    static void Forget();

    // While one lives, writes pass over what the store already holds, as within SaveAction:
    // for a change of the progress that saves only its own part.
    class ChangesOnly {
      public:
        ChangesOnly();
        ~ChangesOnly();
        ChangesOnly(const ChangesOnly&) = delete;
        ChangesOnly& operator=(const ChangesOnly&) = delete;

      private:
        bool before_;
    };

  private:
    template <class Record>
    static void WriteKept(const std::string& key, const Record& record);
    static void Write(const std::string& key, nlohmann::json value, int kind);
};
