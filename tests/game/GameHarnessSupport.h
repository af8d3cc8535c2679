#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "engine/Engine.h"
#include "engine/RecordingHaptics.h"
#include "foundation/Keys.h"
#include "model/KeySlotData.h"
#include "platform/SaveStore.h"
#include "support/GameHarness.h"

namespace kktest {

// Helpers for end-to-end tests on the real game.

// Writes the board a test starts from into the save store of the running session; a
// relaunch (without pause or quit, which would save the live board over it) then plays it.
inline void writeBoard(const std::vector<KeySlotData>& records) {
    for (size_t i = 0; i < records.size(); ++i)
        platform::saveStore().saveRecord(
            Kestrune::SaveManager::Keys::KEY_SLOT_DATA + std::to_string(i),
            nlohmann::json(records[i]));
}

inline void writeDollars(float amount) {
    using namespace CurrencySystem;
    const CurrencySO* dollar = CurrencyManager::I().GetCurrencySO(
        CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
    platform::saveStore().saveFloat(dollar->UniqueSaveKey, amount);
}

// Ten keys of one kind: a completed slot.
inline KeySlotData completed(int keyIndex) {
    return {true, std::vector<int>(10, keyIndex)};
}
// A slot holding `count` keys of two alternating kinds, so it never completes.
inline KeySlotData mixed(int count, int a = 0, int b = 1) {
    KeySlotData d{true, {}};
    for (int i = 0; i < count; ++i) d.keySlotKeyDataIndexList.push_back(i % 2 ? b : a);
    return d;
}
inline KeySlotData locked() {
    return {false, {}};
}

// A slot's keys (key indices, bottom first) and the Dollar balance, from the `game` section.
inline std::vector<int> keysOf(const nlohmann::json& game, int slot) {
    return game["slots"][slot]["keys"].get<std::vector<int>>();
}
inline float dollars(const nlohmann::json& game) {
    return game["balances"]["Dollar"].get<float>();
}
inline int slotCount(const nlohmann::json& game) {
    return static_cast<int>(game["slots"].size());
}

inline int freeBlanks(const nlohmann::json& game) {
    int free = 0;
    for (const auto& s : game["slots"])
        if (s["unlocked"].get<bool>()) free += 10 - static_cast<int>(s["keys"].size());
    return free;
}

inline int totalKeys(const nlohmann::json& game) {
    int n = 0;
    for (const auto& s : game["slots"]) n += static_cast<int>(s["keys"].size());
    return n;
}

inline std::vector<std::string> hapticPresets(GameHarness& game) {
    std::vector<std::string> out;
    for (const auto& r : game.engine().local().haptics().requests())
        if (r.type == engine::HapticRequest::Type::Preset) out.push_back(r.preset);
    return out;
}

inline std::vector<nlohmann::json> customEvents(GameHarness& game, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const auto& e : game.engine().local().analytics().events())
        if (e.value("type", "") == "custom" && e.value("name", "") == name) out.push_back(e);
    return out;
}

// Everything that must come back exactly after a relaunch.
inline nlohmann::json persistent(const nlohmann::json& game) {
    nlohmann::json slots = nlohmann::json::array();
    for (const auto& s : game["slots"])
        slots.push_back({{"unlocked", s["unlocked"]}, {"keys", s["keys"]}});
    return {{"slots", slots},
            {"balances", game["balances"]},
            {"box", game["box"]},
            {"unlockedKeyNumber", game["unlockedKeyNumber"]},
            {"minSpawnableKeyIndex", game["minSpawnableKeyIndex"]},
            {"predefinedBoxIndex", game["predefinedBoxIndex"]},
            {"algorithmBoxCount", game["algorithmBoxCount"]}};
}

}  // namespace kktest
