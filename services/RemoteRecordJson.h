/*
 * Converts the remote records between structs and JSON, for the content file's defaults and the
 * service's texts alike. Each from_json first insists on an object, then overwrites the members it
 * finds; each to_json writes every member. The nlohmann library finds these functions by
 * argument-dependent lookup, so they have to stay in the namespace of the record types.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "services/InterstitialOptions.h"
#include "services/LevelConfigRemoteData.h"
#include "services/PopupConfig.h"
#include "services/SettingsOptions.h"

namespace Kestrune::RemoteConfig {

// The wire form of the remote records: member names are the field names. Reading fills a
// record that already holds the designer's values, so a member the text leaves out keeps its
// value; a member of the wrong type throws nlohmann::json::exception.
namespace RemoteRecordJson {

template <class T>
void member(const nlohmann::json& j, const char* name, T& field) {
    // Only a missing name keeps the old value. A member present as null is not missing: get throws
    // for it.
    if (auto it = j.find(name); it != j.end()) field = it->template get<T>();
}

// Needed because find on a JSON value that is not an object simply returns end(). Without the
// check, a text such as 5 or [] would pass as a valid record with every member left out.
inline void requireObject(const nlohmann::json& j) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "a record must be a JSON object", &j);
}

}  // namespace RemoteRecordJson

inline void from_json(const nlohmann::json& j, LevelConfig& r) {
    RemoteRecordJson::requireObject(j);
    RemoteRecordJson::member(j, "levelNumber", r.levelNumber);
    RemoteRecordJson::member(j, "isEnabled", r.isEnabled);
}
inline void to_json(nlohmann::json& j, const LevelConfig& r) {
    j = {{"levelNumber", r.levelNumber}, {"isEnabled", r.isEnabled}};
}

inline void from_json(const nlohmann::json& j, LevelConfigRemoteData& r) {
    RemoteRecordJson::requireObject(j);
    if (auto it = j.find("levelConfigs"); it != j.end()) {
        if (!it->is_array())
            throw nlohmann::json::type_error::create(302, "levelConfigs must be an array", &j);
        // A list in the text replaces the old one as a whole, and each entry starts from a fresh
        // LevelConfig. If the defaults switch levels 3 and 5 off and the text lists just level 7,
        // then 3 and 5 count as enabled again. A bad entry throws before r.levelConfigs is
        // touched.
        std::vector<LevelConfig> list;
        for (const auto& entry : *it) {
            LevelConfig c;
            from_json(entry, c);
            list.push_back(c);
        }
        r.levelConfigs = std::move(list);
    }
    // A wrong type here throws when the new list is already in r. GetRemoteJSONValue and
    // readWrapper both read into a local record, so a half-read one is dropped.
    RemoteRecordJson::member(j, "levelToLoopFrom", r.levelToLoopFrom);
}
inline void to_json(nlohmann::json& j, const LevelConfigRemoteData& r) {
    j = {{"levelConfigs", r.levelConfigs}, {"levelToLoopFrom", r.levelToLoopFrom}};
}

inline void from_json(const nlohmann::json& j, SettingsOptions& r) {
    RemoteRecordJson::requireObject(j);
    RemoteRecordJson::member(j, "isSoundEnabledOnStart", r.isSoundEnabledOnStart);
    RemoteRecordJson::member(j, "isHapticEnabledOnStart", r.isHapticEnabledOnStart);
}
inline void to_json(nlohmann::json& j, const SettingsOptions& r) {
    j = {{"isSoundEnabledOnStart", r.isSoundEnabledOnStart},
         {"isHapticEnabledOnStart", r.isHapticEnabledOnStart}};
}

inline void from_json(const nlohmann::json& j, InterstitialOptions& r) {
    RemoteRecordJson::requireObject(j);
    RemoteRecordJson::member(j, "interPlacement", r.interPlacement);
    RemoteRecordJson::member(j, "interWinWaitTime", r.interWinWaitTime);
}
inline void to_json(nlohmann::json& j, const InterstitialOptions& r) {
    j = {{"interPlacement", r.interPlacement}, {"interWinWaitTime", r.interWinWaitTime}};
}

inline void from_json(const nlohmann::json& j, PopupConfig& r) {
    RemoteRecordJson::requireObject(j);
    RemoteRecordJson::member(j, "rateUsPopupLevel", r.rateUsPopupLevel);
}
inline void to_json(nlohmann::json& j, const PopupConfig& r) {
    // The outer braces hold a single name and value pair, which nlohmann::json takes as an object
    // with one member.
    j = {{"rateUsPopupLevel", r.rateUsPopupLevel}};
}

}  // namespace Kestrune::RemoteConfig
