#include "board/GameSave.h"

#include <type_traits>
#include <unordered_map>
#include <variant>

#include "board/Grid.h"
#include "board/KeySlotData.h"
#include "economy/BoxGenerator.h"
#include "economy/CurrencyManager.h"
#include "economy/GeneratedBoxData.h"
#include "economy/KeyGenerator.h"
#include "platform/SaveStore.h"

namespace {

enum Kind { kInt, kFloat, kRecord, kAbsent };

struct Known {
    int kind;
    nlohmann::json value;  // null while `record` stands for it
    // The struct last written as the record, when it was written as one: an equal struct
    // makes the same JSON and a different one other JSON (every field is written), so the
    // record's JSON need not be kept. Any other write under the key replaces the whole entry.
    std::variant<std::monostate, KeySlotData, GeneratedBoxData> record{};

    bool holds(int otherKind, const nlohmann::json& other) const {
        if (kind != otherKind) return false;
        if (record.index() == 0) return value == other;
        return std::visit(
            [&](const auto& r) {
                if constexpr (std::is_same_v<std::decay_t<decltype(r)>, std::monostate>)
                    return false;
                else
                    return nlohmann::json(r) == other;
            },
            record);
    }
};

// What this session last wrote (or found) under each progress key, for the store it was with.
std::unordered_map<std::string, Known>& known() {
    static std::unordered_map<std::string, Known> map;
    static const platform::SaveStore* of = nullptr;
    if (of != platform::services().saveStore) {
        map.clear();
        of = platform::services().saveStore;
    }
    return map;
}

// What the store holds under a key, read as the kind it would be written as.
Known stored(platform::SaveStore& store, const std::string& key, int kind) {
    if (!store.keyExists(key)) return Known{kAbsent, nullptr};
    switch (kind) {
        case kInt:
            return Known{kInt, store.loadInt(key, 0)};
        case kFloat:
            return Known{kFloat, store.loadFloat(key, 0.0f)};
        case kRecord: {
            std::optional<nlohmann::json> record = store.loadRecord(key);
            return record ? Known{kRecord, *record} : Known{kAbsent, nullptr};
        }
        default:
            return Known{kRecord, nullptr};  // present: not absent
    }
}

bool skipUnchanged = false;  // inside SaveAction or a ChangesOnly

}  // namespace

GameSave::ChangesOnly::ChangesOnly() : before_(skipUnchanged) {
    skipUnchanged = true;
}

GameSave::ChangesOnly::~ChangesOnly() {
    skipUnchanged = before_;
}

void GameSave::SaveAction() {
    if (!platform::services().saveStore) return;
    platform::SaveTransaction transaction;
    const ChangesOnly onlyChanges;
    if (Grid* grid = Grid::Existing(); grid && grid->hasStarted()) grid->SaveKeySlotData();
    if (KeyGenerator* generator = KeyGenerator::Existing()) {
        generator->SaveUnlockedKeyNumber();
        // A fresh game has no lowest dealt kind saved; it is written once it moves.
        if (generator->DecidedProgression().minSpawnableKeyIndex > 0)
            generator->SaveMinSpawnableKeyNumber();
    }
    if (BoxGenerator* boxes = BoxGenerator::Existing(); boxes && boxes->hasStarted())
        boxes->SaveSequence();
    if (auto* currencies = CurrencySystem::CurrencyManager::Existing()) currencies->SaveBalances();
}

void GameSave::Write(const std::string& key, nlohmann::json value, int kind) {
    platform::SaveStore& store = platform::saveStore();
    auto& map = known();
    auto it = map.end();
    if (skipUnchanged) {
        // The first time this session, look at what the store holds (a loaded save).
        it = map.find(key);
        if (it == map.end()) it = map.emplace(key, stored(store, key, kind)).first;
        if (it->second.holds(kind, value)) return;
    }
    switch (kind) {
        case kInt:
            store.saveInt(key, value.get<int>());
            break;
        case kFloat:
            store.saveFloat(key, value.get<float>());
            break;
        case kRecord:
            store.saveRecord(key, value);
            break;
        default:
            store.deleteKey(key);
            break;
    }
    Known written{kind, std::move(value)};
    if (it != map.end())
        it->second = std::move(written);
    else
        map[key] = std::move(written);
}

void GameSave::WriteInt(const std::string& key, int value) {
    Write(key, value, kInt);
}

void GameSave::WriteFloat(const std::string& key, float value) {
    Write(key, value, kFloat);
}

void GameSave::WriteRecord(const std::string& key, const nlohmann::json& record) {
    Write(key, record, kRecord);
}

void GameSave::WriteRecord(const std::string& key, const KeySlotData& record) {
    WriteKept(key, record);
}

void GameSave::WriteRecord(const std::string& key, const GeneratedBoxData& record) {
    WriteKept(key, record);
}

template <class Record>
void GameSave::WriteKept(const std::string& key, const Record& record) {
    auto& map = known();
    if (skipUnchanged) {
        auto it = map.find(key);
        if (it != map.end() && it->second.kind == kRecord)
            if (Record* last = std::get_if<Record>(&it->second.record)) {
                if (*last == record) return;  // the store holds this record's JSON
                // A different struct: its JSON differs from the stored one, no need to compare.
                platform::saveStore().saveRecordText(key, RecordTextOf(record));
                *last = record;
                return;
            }
    }
    Write(key, nlohmann::json(record), kRecord);
    Known& entry = map[key];  // Write left it holding this record's JSON
    entry.record = record;
    entry.value = nullptr;
}

void GameSave::Delete(const std::string& key) {
    if (!skipUnchanged && !platform::saveStore().keyExists(key)) {
        known()[key] = Known{kAbsent, nullptr};
        return;
    }
    Write(key, nullptr, kAbsent);
}

void GameSave::Forget() {
    known().clear();
}
