#include "board/GameSave.h"

#include <unordered_map>

#include "board/Grid.h"
#include "economy/BoxGenerator.h"
#include "economy/CurrencyManager.h"
#include "economy/KeyGenerator.h"
#include "platform/SaveStore.h"

namespace {

enum Kind { kInt, kFloat, kRecord, kAbsent };

struct Known {
    int kind;
    nlohmann::json value;
};

// What this session last wrote under each progress key.
std::unordered_map<std::string, Known>& known() {
    static std::unordered_map<std::string, Known> map;
    return map;
}

bool skipUnchanged = false;  // inside SaveAction

struct SkippingUnchanged {
    bool before = skipUnchanged;
    SkippingUnchanged() { skipUnchanged = true; }
    ~SkippingUnchanged() { skipUnchanged = before; }
};

}  // namespace

void GameSave::SaveAction() {
    if (!platform::services().saveStore) return;
    platform::SaveTransaction transaction;
    const SkippingUnchanged onlyChanges;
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

void GameSave::Write(const std::string& key, const nlohmann::json& value, int kind) {
    auto& map = known();
    const auto it = map.find(key);
    if (skipUnchanged && it != map.end() && it->second.kind == kind && it->second.value == value)
        return;
    platform::SaveStore& store = platform::saveStore();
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
    map[key] = Known{kind, value};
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

void GameSave::Delete(const std::string& key) {
    // Unknown keys are checked in the store: deleting is rare (a box record once it opened).
    auto& map = known();
    const auto it = map.find(key);
    if (skipUnchanged && it != map.end() && it->second.kind == kAbsent) return;
    if ((it == map.end() || !skipUnchanged) && !platform::saveStore().keyExists(key)) {
        map[key] = Known{kAbsent, nullptr};
        return;
    }
    Write(key, nullptr, kAbsent);
}

void GameSave::Forget() {
    known().clear();
}
