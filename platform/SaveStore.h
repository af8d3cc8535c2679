#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace platform {

// The player's typed key-value persistence. Every save is read back at once; the store commits
// each one whole and in order, and may do so behind the caller (a save and the ones close
// behind it in one commit): a killed process loses at most the latest saves, never part of one.
// A key keeps the type it was last saved with; loading it as another type gives the
// default (with a warning), except that an int loads as a float when the float holds it
// exactly. The typed names (rather than overloads) keep a string literal from silently
// choosing the bool version.
class SaveStore {
  public:
    virtual ~SaveStore() = default;

    virtual void saveInt(std::string_view key, int value) = 0;
    virtual void saveFloat(std::string_view key, float value) = 0;
    virtual void saveBool(std::string_view key, bool value) = 0;
    virtual void saveString(std::string_view key, std::string_view value) = 0;
    // A record is stored as its JSON text.
    virtual void saveRecord(std::string_view key, const nlohmann::json& record) = 0;
    // The same for a record already written out as the JSON text dump() makes of it (a record
    // written at nearly every action need not be built as JSON first).
    virtual void saveRecordText(std::string_view key, std::string_view text) {
        saveRecord(key, nlohmann::json::parse(text));
    }

    virtual int loadInt(std::string_view key, int defaultValue) = 0;
    // The saved int, or nullopt when the key is absent or holds nothing readable as an int (then
    // warned as a caller that works the value out from the rest of the save).
    virtual std::optional<int> loadReadableInt(std::string_view key) = 0;
    virtual float loadFloat(std::string_view key, float defaultValue) = 0;
    virtual bool loadBool(std::string_view key, bool defaultValue) = 0;
    virtual std::string loadString(std::string_view key, std::string_view defaultValue) = 0;
    // Absent (or not a record): nullopt.
    virtual std::optional<nlohmann::json> loadRecord(std::string_view key) = 0;

    virtual bool keyExists(std::string_view key) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    // Removes the save file as a whole and carries on with a fresh, empty store in its place.
    virtual void deleteFile() = 0;

    // Saves between these two are committed together when the outermost pair ends: a process
    // killed in between leaves none of them on disk. Pairs nest; inner ones join the outer.
    virtual void beginTransaction() {}
    virtual void commitTransaction() {}
    // Drops every later save and delete of this session while loads go on: after a wipe that
    // must give a fresh game, pause and quit cannot write the old game back. A new session (the
    // next start of the app) writes again.
    virtual void holdWritesUntilRestart() = 0;
    virtual bool writesHeld() const = 0;
};

inline SaveStore& saveStore() {
    return *services().saveStore;
}

// One transaction for as long as it lives (nothing when no store is installed).
class SaveTransaction {
  public:
    SaveTransaction() : store_(services().saveStore) {
        if (store_) store_->beginTransaction();
    }
    ~SaveTransaction() {
        if (store_) store_->commitTransaction();
    }
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

  private:
    SaveStore* store_;
};

}  // namespace platform
