#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The record of one box, both as the designer writes the fixed sequence and as the save
// store keeps it: template, money, and the catalogue index of each lock and each reward.
struct GeneratedBoxData {
    int boxTypeIndex = 0;
    int earnedMoneyAmount = 0;
    std::vector<int> boxLockDataIndexList;
    std::vector<int> boxRewardDataIndexList;

    friend bool operator==(const GeneratedBoxData&, const GeneratedBoxData&) = default;
};

// Throws nlohmann::json::exception when the record is not an object or a field has the wrong
// type; missing fields read as those of a new record.
void to_json(nlohmann::json& j, const GeneratedBoxData& d);
void from_json(const nlohmann::json& j, GeneratedBoxData& d);
// The text to_json's record dumps to, written directly.
std::string RecordTextOf(const GeneratedBoxData& d);
