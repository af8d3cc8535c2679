/*
 * Converts a box record to and from JSON and writes the same record straight to text. Reading goes
 * through readInt and readList, which accept an absent field but throw on a wrong type.
 */
#include "economy/GeneratedBoxData.h"

#include "foundation/RecordNumbers.h"
#include "foundation/RecordText.h"

void to_json(nlohmann::json& j, const GeneratedBoxData& d) {
    // Field by field: a braced list would copy every element once more.
    j = nlohmann::json::object();
    j["boxTypeIndex"] = d.boxTypeIndex;
    j["earnedMoneyAmount"] = d.earnedMoneyAmount;
    j["boxLockDataIndexList"] = d.boxLockDataIndexList;
    j["boxRewardDataIndexList"] = d.boxRewardDataIndexList;
}

namespace {

int readInt(const nlohmann::json& j, const char* field) {
    // An explicit null counts as missing: both give 0, the default of a new record.
    if (!j.contains(field) || j.at(field).is_null()) return 0;
    const nlohmann::json& v = j.at(field);
    return Kestrune::Core::RecordInt(v, field);
}

std::vector<int> readList(const nlohmann::json& j, const char* field) {
    if (!j.contains(field) || j.at(field).is_null()) return {};
    const nlohmann::json& v = j.at(field);
    if (!v.is_array())
        throw nlohmann::json::type_error::create(302, std::string(field) + " must be a list", &v);
    std::vector<int> out;
    for (const nlohmann::json& e : v) {
        out.push_back(Kestrune::Core::RecordInt(e, std::string(field) + " element"));
    }
    return out;
}

}  // namespace

void from_json(const nlohmann::json& j, GeneratedBoxData& d) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "a box record must be an object", &j);
    // Filled aside and moved in last, so a throw from any field leaves d as it was.
    GeneratedBoxData out;
    out.boxTypeIndex = readInt(j, "boxTypeIndex");
    out.earnedMoneyAmount = readInt(j, "earnedMoneyAmount");
    out.boxLockDataIndexList = readList(j, "boxLockDataIndexList");
    out.boxRewardDataIndexList = readList(j, "boxRewardDataIndexList");
    d = std::move(out);
}

std::string RecordTextOf(const GeneratedBoxData& d) {
    // nlohmann::json sorts object keys by default, so the fields go out alphabetically here, not
    // in to_json's order; changing this order would make the two texts differ.
    return Kestrune::Core::RecordText()
        .field("boxLockDataIndexList", d.boxLockDataIndexList)
        .field("boxRewardDataIndexList", d.boxRewardDataIndexList)
        .field("boxTypeIndex", d.boxTypeIndex)
        .field("earnedMoneyAmount", d.earnedMoneyAmount)
        .take();
}
