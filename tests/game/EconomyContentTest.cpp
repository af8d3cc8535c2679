// The economy's designer files: the shipped ones hold what the rules need, and wrong files
// stop with a message naming the file and the field.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "EconomyWorld.h"
#include "foundation/ContentFile.h"
#include "support/TestEngine.h"

namespace {

using econtest::boxesJson;
using econtest::economyJson;
using econtest::keysJson;
using Kestrune::Core::ContentError;
using nlohmann::json;

// Loads the real designer files, so an edit to them can fail here without any code change. The
// colour check compares each kind with the 23 that follow it: kind 0 with kinds 1 to 23, and fewer
// near the end of the list.
TEST(EconomyContent, TheShippedFilesHoldWhatTheRulesAskFor) {
    kktest::TestEngine app;
    const EconomyContent c = EconomyContent::Load();
    // A long catalogue: far more kinds than a long session unlocks.
    EXPECT_GE(c.keys.size(), 100u);
    std::set<int> numbers;
    for (const KeyDataRef& k : c.keys) {
        // insert reports false for a number already in the set, so a duplicate fails and is
        // printed.
        EXPECT_TRUE(numbers.insert(k->keyNumber).second) << k->keyNumber;
        EXPECT_GT(k->selectedAnimTime, 0.0f);
    }
    // Neighbouring kinds, which meet on the board, never share a body colour.
    for (size_t i = 0; i + 1 < c.keys.size(); ++i)
        for (size_t j = i + 1; j < std::min(c.keys.size(), i + 24); ++j)
            EXPECT_NE(c.keys[i]->keyOutsideMaterial.color, c.keys[j]->keyOutsideMaterial.color)
                << i << " " << j;
    // One lock per kind, asking for that kind and showing its number.
    ASSERT_EQ(c.locks.size(), c.keys.size());
    // The sizes were asserted equal, so both lists can be indexed together. Lock index i and key
    // index i mean the same kind, which the tutorial test below depends on.
    for (size_t i = 0; i < c.locks.size(); ++i) {
        EXPECT_EQ(c.locks[i]->keyData, c.keys[i]);
        EXPECT_EQ(c.locks[i]->boxLockNumber, c.keys[i]->keyNumber);
    }
    EXPECT_EQ(c.rewards.size(), 3u);
    ASSERT_EQ(c.boxTemplates.size(), 2u);
    // Position decides the role: template 0 is the small box and template 1 the large one. The
    // wrong-file rows below try 8 and 10 places, just on the wrong side of these limits.
    EXPECT_LE(c.boxTemplates[0].lockPlaces, 6);
    EXPECT_GE(c.boxTemplates[1].lockPlaces, 12);
    EXPECT_GE(c.predefinedBoxes.size(), 5u);
    EXPECT_EQ(c.getKeyPrice, 15.0f);
    // The order matters as well as the count, since the tutorial test takes currencies[0] as the
    // dollars.
    ASSERT_EQ(c.currencies.size(), 2u);
    EXPECT_EQ(c.currencies[0]->DisplayName, "Dollar");
    EXPECT_EQ(c.currencies[1]->DisplayName, "Gem");
    // With one shared key, each currency's saves would overwrite the other's.
    EXPECT_NE(c.currencies[0]->UniqueSaveKey, c.currencies[1]->UniqueSaveKey);
}

TEST(EconomyContent, WrongFilesNameTheFileAndTheField) {
    // Each row makes one change to content that is otherwise valid. The limits follow from the
    // defaults in EconomyWorld.h: 20 kinds make 19 the last key index, so locks of 20 and a
    // lastKey of 40 are outside; 5 unlocked kinds are indices 0 to 4, so a lowest dealt index of 5
    // is still locked; 3 rewards end at index 2; and seven locks do not fit the small template's 6
    // places.
    struct Case {
        const char* what;
        // Gets all three documents by reference and changes them in place, so a row can spoil
        // whichever file it is about.
        std::function<void(json& keys, json& economy, json& boxes)> spoil;
        // Only a part of the expected text: the file, then the path of the field, with list
        // indices counted from 0.
        const char* message;
    } cases[] = {
        {"unreadable number",
         [](json& k, json&, json&) { k["keys"][3]["insideColor"] = k["keys"][3]["outsideColor"]; },
         "keys.json: keys[3].insideColor"},
        {"numbers out of order", [](json& k, json&, json&) { k["keys"][2]["number"] = 1; },
         "keys.json: keys[2].number"},
        {"no keys", [](json& k, json&, json&) { k["keys"] = json::array(); }, "keys.json: keys"},
        {"no Dollar", [](json&, json& e, json&) { e["currencies"].erase(0); },
         "economy.json: currencies"},
        {"shared save key",
         [](json&, json& e, json&) {
             // The Gem takes the Dollar's key, and the error is expected at the second user of the
             // key, index 1.
             e["currencies"][1]["uniqueSaveKey"] = e["currencies"][0]["uniqueSaveKey"];
         },
         "economy.json: currencies[1].uniqueSaveKey"},
        {"unknown currency type",
         [](json&, json& e, json&) { e["currencies"][0]["currencyType"] = "Shiny"; },
         "economy.json: currencies[0].currencyType"},
        {"negative initial amount",
         [](json&, json& e, json&) { e["currencies"][0]["initialAmount"] = -1; },
         "economy.json: currencies[0].initialAmount"},
        {"unlocked beyond the catalogue",
         [](json&, json& e, json&) { e["defaultUnlockedItemCount"] = 99; },
         "economy.json: defaultUnlockedItemCount"},
        {"lowest dealt kind not unlocked",
         [](json&, json& e, json&) { e["minSpawnableKeyIndex"] = 5; },
         "economy.json: minSpawnableKeyIndex"},
        {"lock catalogue beyond the keys",
         [](json&, json&, json& b) { b["lockCatalogue"]["lastKey"] = 40; },
         "boxes.json: lockCatalogue.lastKey"},
        {"too few rewards", [](json&, json&, json& b) { b["rewards"].erase(2); },
         "boxes.json: rewards"},
        {"small template too big",
         [](json&, json&, json& b) { b["boxTemplates"][0]["lockPlaces"] = 8; },
         "boxes.json: boxTemplates[0].lockPlaces"},
        {"large template too small",
         [](json&, json&, json& b) { b["boxTemplates"][1]["lockPlaces"] = 10; },
         "boxes.json: boxTemplates[1].lockPlaces"},
        {"box without locks",
         [](json&, json&, json& b) { b["predefinedBoxes"][0]["locks"] = json::array(); },
         "boxes.json: predefinedBoxes[0].locks"},
        {"more locks than places",
         [](json&, json&, json& b) { b["predefinedBoxes"][0]["locks"] = {1, 1, 1, 1, 1, 1, 1}; },
         "boxes.json: predefinedBoxes[0].locks"},
        {"lock outside the catalogue",
         [](json&, json&, json& b) { b["predefinedBoxes"][1]["locks"][0] = 20; },
         "boxes.json: predefinedBoxes[1].locks[0]"},
        {"reward outside the catalogue",
         [](json&, json&, json& b) { b["predefinedBoxes"][0]["rewards"][0] = 3; },
         "boxes.json: predefinedBoxes[0].rewards[0]"},
        {"no predefined box", [](json&, json&, json& b) { b["predefinedBoxes"] = json::array(); },
         "boxes.json: predefinedBoxes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, so the damage from one row cannot reach the next.
        json keys = keysJson(), economy = economyJson(), boxes = boxesJson();
        c.spoil(keys, economy, boxes);
        try {
            EconomyContent::FromJson(keys, economy, boxes);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // rows run, whereas an exception of another type would leave the loop and end the
            // test.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The designed start: the fresh board's first merge and the first box buy the first locked
// slot, and the first box asks for exactly what that merge makes.
// The first-play tutorial merges three times before it asks for the first locked slot and
// feeds the first box the two keys of its third merge (the fresh board's lowest kind + 3).
TEST(EconomyContent, TheTutorialsThreeMergesBuyTheFirstLockedSlot) {
    kktest::TestEngine app;
    const EconomyContent c = EconomyContent::Load();
    // The board is loaded with the number of kinds in the key catalogue, so the two sets of
    // designer files are read together.
    const BoardContent board = BoardContent::Load(static_cast<int>(c.keys.size()));
    // -1 means no locked slot has been found yet. If the board has none, the ASSERT_GT below stops
    // the test.
    int firstPrice = -1;
    // Starts one past the last kind, so the first key found on any slot replaces it.
    int lowest = static_cast<int>(c.keys.size());
    for (const BoardSlotContent& s : board.slots) {
        // Keeps the first locked slot in board order, which need not be the cheapest.
        if (!s.unlocked && firstPrice < 0) firstPrice = s.unlockPrice;
        for (int k : s.keys) lowest = std::min(lowest, k);
    }
    ASSERT_GT(firstPrice, 0);
    const GeneratedBoxData& first = c.predefinedBoxes.front();
    const auto& locks = first.boxLockDataIndexList;
    EXPECT_GE(locks.size(), 5u);
    EXPECT_LE(locks.size(), 6u);
    // Lock indices can be compared with key indices because the two catalogues run in parallel.
    // With a lowest kind of 0, three merges of one step each reach index 3, and the first box must
    // ask for it exactly twice.
    EXPECT_EQ(std::count(locks.begin(), locks.end(), lowest + 3), 2);
    // Counts the starting dollars plus three merge payments and no other income. A start of 10
    // with 10 per merge, for example, gives 40, so the first locked slot could cost at most 40.
    const float afterThreeMerges = c.currencies[0]->InitialAmount + 3.0f * c.incMoneyAmount;
    EXPECT_GE(afterThreeMerges, static_cast<float>(firstPrice));
}

}  // namespace
