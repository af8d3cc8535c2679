// Saved records as a damaged or edited save holds them: a number that is no int is refused with
// the JSON library's error (the loaders turn it into a warning and the default), never wrapped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "board/KeySlotData.h"
#include "economy/GeneratedBoxData.h"

namespace {

TEST(SavedRecord, NumbersBeyondAnIntAreRefusedNeverWrapped) {
    for (const char* text :
         {R"({"isUnlocked":true,"keySlotKeyDataIndexList":[0,777777777777777777770]})",
          R"({"isUnlocked":true,"keySlotKeyDataIndexList":[4294967296]})",
          R"({"isUnlocked":true,"keySlotKeyDataIndexList":[1.5]})",
          R"({"isUnlocked":true,"keySlotKeyDataIndexList":{"a":1}})"}) {
        const nlohmann::json j = nlohmann::json::parse(text);
        EXPECT_THROW(j.get<KeySlotData>(), nlohmann::json::exception) << text;
    }
    for (const char* text :
         {R"({"earnedMoneyAmount":2147483648})", R"({"boxTypeIndex":-2147483649})",
          R"({"boxLockDataIndexList":[1e20]})",
          R"({"boxRewardDataIndexList":[18446744073709551615]})"}) {
        const nlohmann::json j = nlohmann::json::parse(text);
        EXPECT_THROW(j.get<GeneratedBoxData>(), nlohmann::json::exception) << text;
    }
    const auto slot =
        nlohmann::json::parse(R"({"isUnlocked":false,"keySlotKeyDataIndexList":[2147483647,0]})")
            .get<KeySlotData>();
    EXPECT_EQ(slot.keySlotKeyDataIndexList, (std::vector<int>{2147483647, 0}));
    const auto box =
        nlohmann::json::parse(R"({"earnedMoneyAmount":-2147483648,"boxLockDataIndexList":[3]})")
            .get<GeneratedBoxData>();
    EXPECT_EQ(box.earnedMoneyAmount, -2147483648);
}

}  // namespace
