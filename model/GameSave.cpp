#include "model/GameSave.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/GameModel.h"
#include "platform/SaveStore.h"

namespace {

enum Kind { kInt, kFloat, kRecord, kAbsent };

struct Known {
    int kind;
    nlohmann::json value;  // null while `record` stands for it
    // The struct last written as the record, when it was written as one: an equal struct
    // makes the same JSON and a different one other JSON (every field is written), so the
    // record's JSON need not be kept. Any other write under the key replaces the whole entry.
    std::any record{};
    GameSave::Same same = nullptr;
    GameSave::Json json = nullptr;

    bool holds(int otherKind, const nlohmann::json& other) const {
        if (kind != otherKind) return false;
        if (!record.has_value()) return value == other;
        return json(record) == other;
    }
};

struct Part {
    const void* owner;
    std::function<bool()> write;
};

std::vector<Part>& parts() {
    static std::vector<Part> list;
    return list;
}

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
    if (GameModel* model = GameModel::Existing()) model->SaveState();
    // A part may add or remove parts while it writes; each one present now writes once.
    const std::vector<Part> now = parts();
    for (const Part& part : now)
        if (!part.write()) RemovePart(part.owner);
}

void GameSave::AddPart(const void* owner, std::function<bool()> write) {
    RemovePart(owner);
    parts().push_back(Part{owner, std::move(write)});
}

void GameSave::RemovePart(const void* owner) {
    std::erase_if(parts(), [owner](const Part& p) { return p.owner == owner; });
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

void GameSave::WriteKept(const std::string& key, std::any record, Same same, Json json, Text text) {
    auto& map = known();
    if (skipUnchanged) {
        auto it = map.find(key);
        if (it != map.end() && it->second.kind == kRecord && it->second.same == same &&
            it->second.record.has_value()) {
            if (same(it->second.record, record)) return;  // the store holds this record's JSON
            // A different struct: its JSON differs from the stored one, no need to compare.
            platform::saveStore().saveRecordText(key, text(record));
            it->second.record = std::move(record);
            return;
        }
    }
    Write(key, json(record), kRecord);
    Known& entry = map[key];  // Write left it holding this record's JSON
    entry.record = std::move(record);
    entry.same = same;
    entry.json = json;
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
