#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The saved record of one key slot: whether it is open and the key index of each of its
// keys, bottom key first. Stored under "keySlotData_<position>".
struct KeySlotData {
    bool isUnlocked = false;
    std::vector<int> keySlotKeyDataIndexList;

    friend bool operator==(const KeySlotData&, const KeySlotData&) = default;
};

// Throws nlohmann::json::exception when the record is not an object or a field has the wrong
// type; a missing or null list reads as an empty one.
void to_json(nlohmann::json& j, const KeySlotData& d);
void from_json(const nlohmann::json& j, KeySlotData& d);
// The text to_json's record dumps to, written directly.
std::string RecordTextOf(const KeySlotData& d);
