#pragma once

#include <any>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

// Writes the player's progress: the slot records and the key progression from the game's
// state (GameModel), and the parts its owners keep in the save's own form (the box records,
// the balances). SaveAction puts all of it into one transaction, so a kill at any moment
// leaves a save of one moment of play; within it a key that already holds the value is not
// written again (an action costs the records it changed). Every progress key is written
// through here; outside SaveAction (the saving moments, a balance change) every write goes
// to the store.
class GameSave {
  public:
    // The decided outcome of a player action (or of any other change of the progress).
    static void SaveAction();

    // A part of the progress the state does not hold as the save keeps it, written by its
    // owner within every SaveAction, in the order the parts were added; one per owner. `write`
    // returns false once its owner is gone, and the part is dropped.
    static void AddPart(const void* owner, std::function<bool()> write);
    static void RemovePart(const void* owner);

    static void WriteInt(const std::string& key, int value);
    static void WriteFloat(const std::string& key, float value);
    static void WriteRecord(const std::string& key, const nlohmann::json& record);
    // The same for the records kept as structs (with ==, to_json and RecordTextOf): within
    // SaveAction, a record equal to the one last written under its key through here is passed
    // over before it is turned into JSON (an action changes a slot or two, and every slot and
    // box is looked at).
    template <class Record>
    static void WriteRecord(const std::string& key, const Record& record) {
        WriteKept(key, std::any(record), &sameRecord<Record>, &jsonOf<Record>, &textOf<Record>);
    }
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

    using Same = bool (*)(const std::any&, const std::any&);
    using Json = nlohmann::json (*)(const std::any&);
    using Text = std::string (*)(const std::any&);

  private:
    template <class Record>
    static bool sameRecord(const std::any& a, const std::any& b) {
        const Record* x = std::any_cast<Record>(&a);
        const Record* y = std::any_cast<Record>(&b);
        return x && y && *x == *y;
    }
    template <class Record>
    static nlohmann::json jsonOf(const std::any& r) {
        return nlohmann::json(*std::any_cast<Record>(&r));
    }
    template <class Record>
    static std::string textOf(const std::any& r) {
        return RecordTextOf(*std::any_cast<Record>(&r));
    }
    static void WriteKept(const std::string& key, std::any record, Same same, Json json, Text text);
    static void Write(const std::string& key, nlohmann::json value, int kind);
};
