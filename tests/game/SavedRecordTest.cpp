// Saved records as a damaged or edited save holds them: a number that is no int is refused with
// the JSON library's error (the loaders turn it into a warning and the default), never wrapped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/GeneratedBoxData.h"
#include "model/KeySlotData.h"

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

// The text written straight from a record is the JSON library's own text of it, byte for byte:
// saves written either way read the same, and old saves compare equal to new ones.
TEST(SavedRecord, DirectTextIsTheLibrarysText) {
    const std::vector<KeySlotData> slots = {{},
                                            {true, {}},
                                            {false, {7}},
                                            {true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                            {true, {2147483647, -2147483648, -1, 10, 0}}};
    for (const KeySlotData& slot : slots) {
        EXPECT_EQ(RecordTextOf(slot), nlohmann::json(slot).dump());
        EXPECT_EQ(nlohmann::json::parse(RecordTextOf(slot)).get<KeySlotData>(), slot);
    }
    const std::vector<GeneratedBoxData> boxes = {
        {}, {1, 250, {3, 3, 12}, {0, 2}}, {0, -2147483648, {}, {2147483647}}, {7, 0, {0}, {}}};
    for (const GeneratedBoxData& box : boxes) {
        EXPECT_EQ(RecordTextOf(box), nlohmann::json(box).dump());
        EXPECT_EQ(nlohmann::json::parse(RecordTextOf(box)).get<GeneratedBoxData>(), box);
    }
}

}  // namespace
