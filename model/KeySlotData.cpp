/*
 * Converts a key slot's struct to its JSON record and back, and straight to the record's text. All
 * three name the same two fields, so a field added to one belongs in the others.
 */
#include "model/KeySlotData.h"

#include "foundation/RecordNumbers.h"
#include "foundation/RecordText.h"

void to_json(nlohmann::json& j, const KeySlotData& d) {
    // Field by field: a braced list would copy every element once more.
    j = nlohmann::json::object();
    j["isUnlocked"] = d.isUnlocked;
    j["keySlotKeyDataIndexList"] = d.keySlotKeyDataIndexList;
}

void from_json(const nlohmann::json& j, KeySlotData& d) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "a key slot record must be an object", &j);
    // Filled apart and moved into d last, so a throw midway leaves the caller's slot untouched.
    KeySlotData out;
    // Unlike the list, the flag is required: at() throws when it is missing.
    out.isUnlocked = j.at("isUnlocked").get<bool>();
    if (auto it = j.find("keySlotKeyDataIndexList"); it != j.end() && !it->is_null()) {
        if (!it->is_array())
            throw nlohmann::json::type_error::create(302, "keySlotKeyDataIndexList must be a list",
                                                     &*it);
        for (const nlohmann::json& e : *it)
            out.keySlotKeyDataIndexList.push_back(
                Kestrune::Core::RecordInt(e, "keySlotKeyDataIndexList element"));
    }
    d = std::move(out);
}

// nlohmann::json dumps object keys sorted, so fields are added here in alphabetical order to
// match.
std::string RecordTextOf(const KeySlotData& d) {
    return Kestrune::Core::RecordText()
        .field("isUnlocked", d.isUnlocked)
        .field("keySlotKeyDataIndexList", d.keySlotKeyDataIndexList)
        .take();
}
