/*
 * Turns a slot's record into JSON and back, checking the shape of what it reads so that a
 * malformed record throws.
 */
#include "board/KeySlotData.h"

#include "foundation/RecordNumbers.h"

void to_json(nlohmann::json& j, const KeySlotData& d) {
    j = nlohmann::json{{"isUnlocked", d.isUnlocked},
                       {"keySlotKeyDataIndexList", d.keySlotKeyDataIndexList}};
}

void from_json(const nlohmann::json& j, KeySlotData& d) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "a key slot record must be an object", &j);
    KeySlotData out;
    out.isUnlocked = j.at("isUnlocked").get<bool>();
    // A missing or null list reads as empty; isUnlocked has no such default, and at() throws
    // without it.
    if (auto it = j.find("keySlotKeyDataIndexList"); it != j.end() && !it->is_null()) {
        if (!it->is_array())
            throw nlohmann::json::type_error::create(302, "keySlotKeyDataIndexList must be a list",
                                                     &*it);
        for (const nlohmann::json& e : *it)
            out.keySlotKeyDataIndexList.push_back(
                Kestrune::Core::RecordInt(e, "keySlotKeyDataIndexList element"));
    }
    // Assigned only once everything has parsed, so a throw above leaves the caller's record
    // untouched.
    d = std::move(out);
}
