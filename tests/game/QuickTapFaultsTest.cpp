// Quick taps while keys fly, and kills at the wrong moment, on the real game with real taps.
// Each board is set up by the test itself (saved slot records written before the boot), so
// the shipped fresh board may change without touching these cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/GeneratedBoxData.h"
#include "economy/KeyGenerator.h"
#include "engine/EngineLog.h"
#include "engine/SqliteSaveStore.h"
#include "model/GameModel.h"
#include "model/KeySlotData.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "support/GameHarness.h"
#include "support/RecordingSaveStore.h"
#include "ui/MoneyPanelView.h"

namespace {

using kktest::GameHarness;
using nlohmann::json;
using V = std::vector<int>;

constexpr int kSlots = 10;

// A saved game to boot on: the records of the open slots (the rest are locked and empty), the
// balance, the progression and the first box of the fixed sequence.
struct Fixture {
    std::vector<V> open;
    float dollars = 10.f;
    int unlocked = 3;
    int minDealt = 0;
    GeneratedBoxData firstBox{0, 25, {1, 1}, {0}};  // two locks asking for key index 1
};

// The first four slots of the game's first board.
Fixture firstBoard() {
    Fixture f;
    f.open = {{0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}, {2, 2, 2, 1, 1}, {}};
    return f;
}

void seed(const std::filesystem::path& dir, const Fixture& f) {
    engine::EngineLog log(false);
    engine::SqliteSaveStore store(dir, log);
    for (int i = 0; i < kSlots; ++i) {
        KeySlotData record;
        record.isUnlocked = i < static_cast<int>(f.open.size());
        if (record.isUnlocked) record.keySlotKeyDataIndexList = f.open[static_cast<size_t>(i)];
        store.saveRecord("keySlotData_" + std::to_string(i), json(record));
    }
    store.saveFloat("dollarCurrencyAmount", f.dollars);
    store.saveInt("unlockedKeyNumber_", f.unlocked);
    if (f.minDealt > 0) store.saveInt("minSpawnableKeyNumber_", f.minDealt);
    store.saveInt("preDefinedBoxIndex_", 0);
    store.saveRecord("preDefinedBoxData_0", json(f.firstBox));
}

// The real game booted on the fixture, the first-play tutorial done.
struct Game {
    explicit Game(const Fixture& f, std::uint64_t seedValue = 1) : harness(options(seedValue)) {
        seed(harness.saveDir(), f);
        ok = harness.boot();
    }
    static GameHarness::Options options(std::uint64_t seedValue) {
        GameHarness::Options o = GameHarness::afterTutorial(seedValue);
        o.boot = false;
        return o;
    }

    json slot(int i) { return harness.game()["slots"][static_cast<size_t>(i)]; }
    V keys(int i) { return slot(i)["keys"].get<V>(); }
    float dollars() { return harness.game()["balances"]["Dollar"].get<float>(); }
    V boxLocks() { return harness.game()["box"]["locks"].get<V>(); }
    bool allAvailable() {
        const json game = harness.game();
        for (const json& s : game["slots"])
            if (s["unlocked"].get<bool>() && !s["available"].get<bool>()) return false;
        return true;
    }

    // Presses on the named objects, each `gap` frames after the one before (every press lasts
    // one frame; with a gap of one the next press replaces it at once).
    void presses(const std::vector<std::string>& names, int gap) {
        for (size_t i = 0; i < names.size(); ++i) {
            platform::SceneObject* object = platform::scenes().findObject(names[i]);
            ASSERT_NE(object, nullptr) << names[i];
            std::string why;
            const std::optional<glm::vec2> point = PlayerInput::tapPoint(*object, why);
            ASSERT_TRUE(point) << why;
            harness.input().press(*point);
            harness.frames(1);
            harness.input().release();
            if (i + 1 < names.size()) harness.frames(gap - 1);
        }
        harness.frames(1);
    }

    // Every key of every slot sits in its own blank, bottom first, and has come to rest there.
    std::string restingFault() {
        for (const auto& ref : Grid::I().allKeySlotList) {
            const KeySlot& s = *ref;
            for (size_t b = 0; b < s.keys.size(); ++b) {
                const Key* key = s.keys[b].get();
                const std::string where = s.object().name() + " key " + std::to_string(b);
                if (!key) return where + " is gone";
                if (key->object().parent() != s.keyBlanks[b].get())
                    return where + " is not in blank " + std::to_string(b);
                const bool lifted = std::any_of(s.selectedKeys.begin(), s.selectedKeys.end(),
                                                [&](const auto& k) { return k.get() == key; });
                const float y = key->object().localPosition().y;
                if (!lifted && std::fabs(y) > 1e-3f)
                    return where + " rests " + std::to_string(y) + " above its blank";
            }
        }
        return "";
    }

    GameHarness harness;
    bool ok = false;
};

TEST(QuickTaps, ASecondTargetWhileARunFliesNeitherStealsKeysNorLocksASlot) {
    // Lift slot 0, drop it on the empty slot 3 and tap slot 1 one to three frames later.
    for (int gap : {1, 2, 3}) {
        SCOPED_TRACE("gap " + std::to_string(gap));
        Game g(firstBoard());
        ASSERT_TRUE(g.ok) << g.harness.why();
        ASSERT_TRUE(g.harness.tap("KeySlot_0"));
        g.presses({"KeySlot_3", "KeySlot_1"}, gap);
        g.harness.seconds(2.0);
        EXPECT_EQ(g.keys(3), V(6, 0));
        EXPECT_EQ(g.keys(0), V{});
        EXPECT_EQ(g.keys(1), (V{1, 1, 1, 0, 0, 0, 0}));
        EXPECT_EQ(g.restingFault(), "");
        EXPECT_TRUE(g.allAvailable());
        // The late tap was a tap of its own: it lifted slot 1, and the board plays on.
        EXPECT_EQ(g.slot(1)["selected"], 4);
        ASSERT_TRUE(g.harness.tap("KeySlot_3"));
        g.harness.seconds(1.0);
        EXPECT_EQ(g.keys(3), V(10, 0));
        EXPECT_EQ(g.restingFault(), "");
        EXPECT_TRUE(g.allAvailable());
    }
}

TEST(QuickTaps, ABoxTappedWhileARunFliesToASlotTakesNothing) {
    Game g(firstBoard());
    ASSERT_TRUE(g.ok) << g.harness.why();
    const float start = g.dollars();
    ASSERT_TRUE(g.harness.tap("KeySlot_1"));
    ASSERT_TRUE(g.harness.tap("KeySlot_0"));
    g.harness.seconds(1.0);
    ASSERT_EQ(g.keys(1), (V{1, 1, 1}));
    ASSERT_TRUE(g.harness.tap("KeySlot_1"));
    g.harness.seconds(0.3);
    g.presses({"KeySlot_3", "Box"}, 1);
    g.harness.seconds(2.0);
    EXPECT_EQ(g.keys(3), (V{1, 1, 1}));
    EXPECT_EQ(g.keys(1), V{});
    EXPECT_EQ(g.boxLocks(), (V{2, 2})) << "no lock was used up without a key";
    // The box now takes two keys for its two locks, and pays for them.
    ASSERT_TRUE(g.harness.tap("KeySlot_3"));
    ASSERT_TRUE(g.harness.tap("Box"));
    g.harness.seconds(4.0);
    EXPECT_EQ(g.keys(3), V{1});
    EXPECT_EQ(g.dollars(), start + 25.f);
    EXPECT_EQ(g.harness.game()["predefinedBoxIndex"], 1);
}

TEST(QuickTaps, ASlotStaysBusyUntilItsDroppedKeysHaveLanded) {
    for (int gap : {1, 2, 3, 6}) {
        SCOPED_TRACE("gap " + std::to_string(gap));
        Game g(firstBoard());
        ASSERT_TRUE(g.ok) << g.harness.why();
        ASSERT_TRUE(g.harness.tap("KeySlot_0"));
        g.harness.seconds(0.3);
        // The box asks for no 0: the run drops back, and the slot is tapped again meanwhile.
        g.presses({"Box", "KeySlot_0"}, gap);
        EXPECT_FALSE(g.slot(0)["available"].get<bool>());
        EXPECT_EQ(g.slot(0)["selected"], 0);
        g.harness.seconds(1.0);
        EXPECT_EQ(g.restingFault(), "");
        EXPECT_TRUE(g.allAvailable());
        EXPECT_EQ(g.slot(0)["selected"], 0);
        EXPECT_EQ(g.boxLocks(), (V{2, 2}));
    }
}

TEST(QuickTaps, TwoRetirementsInOneMergeLeaveNoRetiredKeyEvenInALiftedSlot) {
    // Kind 10 merging reaches the unlocked number 11 (the twelfth kind: kind 0 retires), kind
    // 11 merging reaches 12 (kind 1 retires). Slot 3 is tapped while the merges fly.
    Fixture f;
    f.open = {V(10, 10), V(10, 11), {2, 0, 1, 0, 1}, {0, 5, 5}, {}};
    f.unlocked = 11;
    Game g(f);
    ASSERT_TRUE(g.ok) << g.harness.why();
    ASSERT_TRUE(g.harness.click("MergeButton"));
    g.harness.frames(2);
    ASSERT_TRUE(g.harness.tap("KeySlot_3"));
    g.harness.seconds(3.0);
    if (g.slot(3)["selected"].get<int>() > 0) {
        ASSERT_TRUE(g.harness.tap("KeySlot_3"));
    }
    g.harness.seconds(2.0);
    const auto retiredLeft = [&g] {
        int n = 0;
        const json game = g.harness.game();
        for (const json& s : game["slots"])
            for (int k : s["keys"].get<V>()) n += k < 2;
        return n;
    };
    EXPECT_EQ(g.harness.game()["unlockedKeyNumber"], 13);
    EXPECT_EQ(g.harness.game()["minSpawnableKeyIndex"], 2);
    EXPECT_EQ(retiredLeft(), 0);
    EXPECT_EQ(g.keys(2), V{2});
    EXPECT_EQ(g.keys(3), (V{5, 5}));
    EXPECT_EQ(g.restingFault(), "");
    EXPECT_TRUE(g.allAvailable());
    ASSERT_TRUE(g.harness.relaunch());
    EXPECT_EQ(retiredLeft(), 0);
}

TEST(QuickTaps, AShufflePressedWhileAMergeFliesStillShowsTheMergeMoneyAndUnlock) {
    // Kind 2 merging reaches the unlocked number 3 (a new kind); with two slots, kind 3 merging
    // reaches 4 and the merge is a combo; kinds 10 and 11 merging unlock twice from the twelfth
    // kind on, which retires kinds 0 and 1. The board leaves at most four places free, so the
    // shuffle button stands in the get-key button's place.
    const V mixed{0, 1, 0, 1, 0, 1, 0, 1};
    struct Case {
        std::vector<V> open;
        int unlocked;
        int merged;  // slots merging at once
        int unlockedAfter, minDealtAfter;
    } cases[] = {{{V(10, 2), mixed}, 3, 1, 4, 0},
                 {{V(10, 2), V(10, 3), mixed}, 4, 2, 5, 0},
                 {{V(10, 10), V(10, 11), {0, 1, 2, 0, 1, 2, 0, 1}}, 11, 2, 13, 2}};
    for (const Case& c : cases)
        for (int after : {1, 3, 10, 20}) {
            SCOPED_TRACE(std::to_string(c.merged) + " slot(s), shuffled " + std::to_string(after) +
                         " frames after the merge press");
            Fixture f;
            f.open = c.open;
            f.unlocked = c.unlocked;
            Game g(f);
            ASSERT_TRUE(g.ok) << g.harness.why();
            ASSERT_TRUE(g.harness.game()["shuffleShown"].get<bool>());
            const float start = g.dollars();
            const KeyGenerator& generator = KeyGenerator::I();
            const float won =
                static_cast<float>(generator.incMoneyAmount * c.merged +
                                   generator.multiMergeBonusMoneyAmount * (c.merged - 1));
            ASSERT_TRUE(g.harness.click("MergeButton"));
            g.harness.frames(after);
            // Decided at the press; only its coins are still on their way to the wallet.
            ASSERT_EQ(g.dollars(), start + won);
            ASSERT_EQ(g.harness.game()["walletShows"].get<float>(), start)
                << "the merge's coins are still on their way";
            ASSERT_TRUE(g.harness.click("ShuffleButton"));
            g.harness.seconds(3.0);
            EXPECT_EQ(g.dollars(), start + won);
            const auto* label = platform::scenes().findObject("DollarText");
            ASSERT_NE(label, nullptr);
            const platform::Label* text = label->getComponent<platform::Label>();
            ASSERT_NE(text, nullptr);
            const MoneyPanelView* panel =
                label->parent() ? label->parent()->getComponent<MoneyPanelView>() : nullptr;
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(text->text(),
                      MoneyPanelView::BalanceText(panel->softCurrencyPrefix, start + won))
                << "the balance on screen shows the merge's money";
            const auto progression = [&] {
                const json game = g.harness.game();
                int retired = 0;
                for (const json& slot : game["slots"])
                    for (int k : slot["keys"].get<V>()) retired += k < c.minDealtAfter;
                EXPECT_EQ(retired, 0) << "retired keys left on the board";
                EXPECT_EQ(game["unlockedKeyNumber"], c.unlockedAfter);
                EXPECT_EQ(game["minSpawnableKeyIndex"], c.minDealtAfter);
            };
            progression();
            EXPECT_EQ(g.restingFault(), "");
            EXPECT_TRUE(g.allAvailable());
            // What the screen shows is what was saved: a relaunch neither adds nor takes away.
            ASSERT_TRUE(g.harness.relaunch()) << g.harness.why();
            EXPECT_EQ(g.dollars(), start + won);
            progression();
        }
}

// The player's moves of the kill cases: complete slot 0, merge it, feed its two new keys to
// the box (which opens), buy the first locked slot.
struct Step {
    const char* what;
    std::function<bool(GameHarness&)> act;
};
const std::vector<Step>& steps() {
    static const std::vector<Step> all = {
        {"move", [](GameHarness& h) { return h.tap("KeySlot_1") && h.tap("KeySlot_0"); }},
        {"merge", [](GameHarness& h) { return h.click("MergeButton"); }},
        {"feed", [](GameHarness& h) { return h.tap("KeySlot_0") && h.tap("Box"); }},
        {"buy", [](GameHarness& h) { return h.tap("KeySlotLock_4"); }},
    };
    return all;
}

TEST(KilledRuns, ARelaunchNeverHasMoneyFromAfterAnActionWithTheBoardFromBeforeIt) {
    // Killed at many frames around every action (GameHarness::relaunch saves nothing first).
    // Whatever the relaunch shows, its balance is the one that goes with its board and box.
    Fixture f = firstBoard();
    f.dollars = 1000.f;
    for (size_t s = 0; s < steps().size(); ++s)
        for (int after : {0, 1, 2, 4, 8, 15, 25, 40, 70, 120}) {
            SCOPED_TRACE(std::string("killed ") + std::to_string(after) + " frames after the " +
                         steps()[s].what);
            Game g(f);
            ASSERT_TRUE(g.ok) << g.harness.why();
            for (size_t done = 0; done < s; ++done) {
                ASSERT_TRUE(steps()[done].act(g.harness)) << g.harness.why();
                g.harness.seconds(3.0);
            }
            ASSERT_TRUE(steps()[s].act(g.harness)) << g.harness.why();
            g.harness.frames(after);
            ASSERT_TRUE(g.harness.relaunch()) << g.harness.why();

            const float price =
                static_cast<float>(Grid::I().allKeySlotList[4]->lockObject->unlockPrice);
            const float perMerge = static_cast<float>(KeyGenerator::I().incMoneyAmount);
            const V slot0 = g.keys(0);
            const bool merged = slot0 != V(10, 0);
            const bool opened = g.harness.game()["predefinedBoxIndex"].get<int>() == 1;
            const bool bought = g.slot(4)["unlocked"].get<bool>();
            EXPECT_EQ(g.dollars(), 1000.f + perMerge * merged + 25.f * opened - price * bought);
            EXPECT_EQ(opened, slot0.empty()) << "the box opens with the two keys of the merge";
            if (merged && !opened) {
                EXPECT_EQ(slot0, (V{1, 1}));
            }
            EXPECT_EQ(g.keys(1), (V{1, 1, 1})) << "the move was saved as it was decided";
            // Everything the relaunch shows plays on: replaying the merge cannot pay twice.
            g.harness.seconds(1.0);
            const float before = g.dollars();
            g.harness.click("MergeButton");
            g.harness.seconds(2.0);
            EXPECT_EQ(g.dollars(), before + (merged ? 0.f : perMerge));
        }
}

TEST(SavingMoments, QuitAndPauseWriteAllTheirRecordsInOneTransaction) {
    for (const char* moment : {"quit", "pause"}) {
        SCOPED_TRACE(moment);
        Game g(firstBoard());
        ASSERT_TRUE(g.ok) << g.harness.why();
        ASSERT_TRUE(g.harness.tap("KeySlot_0"));
        ASSERT_TRUE(g.harness.tap("KeySlot_3"));
        g.harness.frames(3);  // keys in the air
        kktest::RecordingSaveStore saves;
        if (std::string(moment) == "quit")
            g.harness.quit();
        else
            g.harness.pause();
        ASSERT_FALSE(saves.writes().empty());
        int slotRecords = 0;
        for (const auto& w : saves.writes()) {
            EXPECT_EQ(w.transaction, 1) << w.key << " was written outside the one transaction";
            slotRecords += w.key.rfind("keySlotData_", 0) == 0;
        }
        EXPECT_EQ(slotRecords, kSlots);
        EXPECT_EQ(saves.transactions(), 1);
    }
}

TEST(SavingMoments, EveryDecidedActionIsOneTransaction) {
    Game g(firstBoard());
    ASSERT_TRUE(g.ok) << g.harness.why();
    ASSERT_TRUE(g.harness.tap("KeySlot_0"));  // the first action also writes what the
    ASSERT_TRUE(g.harness.tap("KeySlot_3"));  // fixture's save did not hold yet
    g.harness.seconds(1.0);
    kktest::RecordingSaveStore saves;
    ASSERT_TRUE(g.harness.tap("KeySlot_3"));
    ASSERT_TRUE(g.harness.tap("KeySlot_0"));
    // The move is written at once, as one: the records it changed, the two slots.
    ASSERT_EQ(saves.transactions(), 1);
    std::vector<std::string> keys;
    for (const auto& w : saves.writes()) {
        EXPECT_EQ(w.transaction, 1) << w.key;
        keys.push_back(w.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"keySlotData_0", "keySlotData_3"}));

    // The same records change again: written again, as what the slots now hold (the session
    // knows what it wrote and compares with that).
    g.harness.seconds(1.0);
    const std::vector<kktest::RecordingSaveStore::Write> first = saves.writes();
    saves.clear();
    ASSERT_TRUE(g.harness.tap("KeySlot_0"));
    ASSERT_TRUE(g.harness.tap("KeySlot_3"));
    ASSERT_EQ(saves.writes().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& w = saves.writes()[i];
        EXPECT_EQ(w.key, first[i].key);
        EXPECT_NE(w.value, first[i].value) << w.key;
        EXPECT_EQ(platform::saveStore().loadRecord(w.key), w.value) << w.key;
        const size_t slot = std::stoul(w.key.substr(w.key.find('_') + 1));
        const rules::Slot& held = GameModel::I().State().board.At(static_cast<int>(slot));
        EXPECT_EQ(w.value, nlohmann::json(KeySlotData{held.unlocked, held.kinds})) << w.key;
    }
}

}  // namespace
