// The real game played headless by the autoplay player for minutes on end: the board stays
// sound whenever it is at rest, the player gets somewhere, and a relaunch puts back exactly
// what it played to.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "autoplay/SensiblePlayerPolicy.h"
#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/BoxLockData.h"
#include "economy/CurrencyManager.h"
#include "economy/GeneratedBoxData.h"
#include "engine/EngineLog.h"
#include "foundation/Keys.h"
#include "frontend/headless/AutoplayDriver.h"
#include "game/GameStateSection.h"
#include "model/GameModel.h"
#include "model/KeySlotData.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "support/GameHarness.h"

namespace {

using kktest::GameHarness;

constexpr int kFramesPerMinute = 60 * 60;

// Every unlocked slot accepts taps: nothing is flying, dropping or merging.
bool boardAtRest() {
    const Grid* grid = Grid::Existing();
    if (!grid) return false;
    for (const auto& ref : grid->allKeySlotList) {
        const KeySlot* slot = ref.get();
        if (!slot) return false;
        if (slot->isUnlocked && !slot->isAvailable) return false;
    }
    return true;
}

// What must hold on a board at rest; empty when all of it does. `game` is the dump's `game`
// section, or null to check the objects only.
std::string restingBoardFault(const nlohmann::json& game) {
    const Grid* grid = Grid::Existing();
    if (!grid) return "no grid";
    for (size_t i = 0; i < grid->allKeySlotList.size(); ++i) {
        const KeySlot* slot = grid->allKeySlotList[i].get();
        const std::string where = "slot " + std::to_string(i) + ": ";
        if (!slot) return where + "gone";
        if (slot->keys.size() > static_cast<size_t>(KeySlot::kCompletedKeyCount))
            return where + "holds " + std::to_string(slot->keys.size()) + " keys";
        if (!slot->isUnlocked && !slot->keys.empty()) return where + "is locked but holds keys";
        // The keys list and the blanks' children tell the same story: key b sits alone in
        // blank b, and the blanks above the last key are empty.
        for (size_t b = 0; b < slot->keyBlanks.size(); ++b) {
            const platform::SceneObject* blank = slot->keyBlanks[b].get();
            if (!blank) return where + "blank " + std::to_string(b) + " is gone";
            if (b < slot->keys.size()) {
                const Key* key = slot->keys[b].get();
                if (!key) return where + "key " + std::to_string(b) + " of its list is destroyed";
                if (blank->childCount() != 1 || &blank->child(0) != &key->object())
                    return where + "key " + std::to_string(b) +
                           " of its list is not the one key in blank " + std::to_string(b) + " (" +
                           std::to_string(blank->childCount()) + " children there)";
                if (key->keySlot.get() != slot)
                    return where + "key " + std::to_string(b) + " names another slot";
            } else if (blank->childCount() != 0) {
                return where + "blank " + std::to_string(b) + " holds a key its list does not have";
            }
        }
    }
    // At rest the scene shows what the state holds: the same keys, the same slots bought.
    const GameModel* model = GameModel::Existing();
    if (!model || !model->HoldsBoard()) return "no state holds the board";
    const rules::Board& board = model->State().board;
    if (board.slots.size() != grid->allKeySlotList.size())
        return "the state's board has another size";
    for (size_t i = 0; i < grid->allKeySlotList.size(); ++i) {
        const KeySlot* slot = grid->allKeySlotList[i].get();
        const rules::Slot& held = board.slots[i];
        if (slot->isUnlocked != held.unlocked || slot->KeyIndexList() != held.kinds)
            return "slot " + std::to_string(i) + " shows another board than the state holds";
    }
    using namespace CurrencySystem;
    const CurrencyManager* currencies = CurrencyManager::Existing();
    if (!currencies) return "no currency manager";
    const float dollars =
        currencies->GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
    if (model->State().wallet.money != dollars) return "the state's wallet is not the balance";
    const float gems =
        currencies->GetAmount(CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem);
    if (dollars < 0.f || gems < 0.f)
        return "a balance went negative: " + std::to_string(dollars) + " Dollar, " +
               std::to_string(gems) + " Gem";
    const BoxGenerator* boxes = BoxGenerator::Existing();
    if (!boxes || !boxes->spawnedBox) return "no box beside the board";
    if (game.is_null()) return "";
    if (game.value("balances", nlohmann::json::object()).value("Dollar", 0.0) < 0.0)
        return "the dump shows negative Dollars";
    if (!game.contains("box") || game["box"].is_null()) return "the dump shows no box";
    return "";
}

// Where the dump's `game` section and the save disagree on what the save holds (the slots, the
// balances, the progression, the box sequence and the standing box); empty when they agree.
// The save holds none of it before the first action (a relaunch then starts the fresh game,
// as the dump shows it): nothing to compare, and `compared` stays false.
std::string dumpSaveDifference(const nlohmann::json& game, bool& compared) {
    using Kestrune::SaveManager::Keys;
    using namespace CurrencySystem;
    compared = false;
    platform::SaveStore& store = platform::saveStore();
    const Grid* grid = Grid::Existing();
    const BoxGenerator* boxes = BoxGenerator::Existing();
    const CurrencyManager* currencies = CurrencyManager::Existing();
    if (!grid || !boxes || !currencies || !store.keyExists(Keys::KEY_SLOT_DATA + "0")) return "";
    compared = true;
    const auto differs = [](const std::string& what, const nlohmann::json& dumped,
                            const nlohmann::json& saved) {
        return what + ": the dump shows " + dumped.dump() + ", the save holds " + saved.dump();
    };
    for (size_t i = 0; i < grid->allKeySlotList.size(); ++i) {
        const std::string key = Keys::KEY_SLOT_DATA + std::to_string(i);
        const std::optional<nlohmann::json> record = store.loadRecord(key);
        if (!record) return key + " is not saved";
        const KeySlotData saved = record->get<KeySlotData>();
        const nlohmann::json& slot = game["slots"][i];
        if (slot["unlocked"] != saved.isUnlocked)
            return differs(key + " bought", slot["unlocked"], saved.isUnlocked);
        if (slot["keys"] != nlohmann::json(saved.keySlotKeyDataIndexList))
            return differs(key + " keys", slot["keys"], saved.keySlotKeyDataIndexList);
    }
    for (auto [name, soft, hard] :
         {std::tuple{"Dollar", SoftCurrencyType::Dollar, HardCurrencyType::Null},
          std::tuple{"Gem", SoftCurrencyType::Null, HardCurrencyType::Gem}}) {
        const CurrencySO* so = currencies->GetCurrencySO(
            hard == HardCurrencyType::Null ? CurrencyType::Soft : CurrencyType::Hard, soft, hard);
        if (!so || !store.keyExists(so->UniqueSaveKey)) continue;
        const float saved = store.loadFloat(so->UniqueSaveKey, -1.f);
        if (game["balances"][name].get<float>() != saved)
            return differs(std::string("balance ") + name, game["balances"][name], saved);
    }
    const auto savedInt = [&](const std::string& key, int absent) {
        return store.keyExists(key) ? store.loadInt(key, -1) : absent;
    };
    const std::pair<const char*, int> counters[] = {
        {"unlockedKeyNumber", savedInt(Keys::UNLOCKED_KEY_NUMBER, -1)},
        {"minSpawnableKeyIndex", savedInt(Keys::MIN_SPAWNABLE_KEY_NUMBER, 0)},
        {"predefinedBoxIndex", savedInt(Keys::PRE_DEFINED_BOX_INDEX, 0)},
        {"algorithmBoxCount", savedInt(Keys::GENERATED_BOX_COUNT_BY_ALGORITHM, 0)},
    };
    for (const auto& [field, saved] : counters)
        if (game[field] != saved) return differs(field, game[field], saved);

    // The standing box: a designed one is its entry of the sequence (the locks it has left), one
    // made by rule its own record, which goes the moment its last lock is filled.
    const std::optional<nlohmann::json> made = store.keyExists(Keys::GENERATED_BOX_DATA)
                                                   ? store.loadRecord(Keys::GENERATED_BOX_DATA)
                                                   : std::nullopt;
    // A box whose last lock is filled opens with none left; the save holds it no longer.
    const nlohmann::json& box = game["box"];
    if (box.is_null() || box["locks"].empty()) {
        if (made) return differs("box", box, *made);
        return "";
    }
    const std::string key =
        box["predefined"].get<bool>()
            ? Keys::PRE_DEFINED_BOX_DATA + std::to_string(game["predefinedBoxIndex"].get<int>())
            : Keys::GENERATED_BOX_DATA;
    const std::optional<nlohmann::json> record = store.loadRecord(key);
    if (!record) return "the dump shows a box, the save holds no " + key;
    const GeneratedBoxData saved = record->get<GeneratedBoxData>();
    nlohmann::json locks = nlohmann::json::array();
    for (int index : saved.boxLockDataIndexList)
        locks.push_back(boxes->allBoxLockDataList.at(static_cast<size_t>(index))->boxLockNumber);
    if (box["locks"] != locks) return differs(key + " locks", box["locks"], locks);
    if (box["money"] != saved.earnedMoneyAmount)
        return differs(key + " money", box["money"], saved.earnedMoneyAmount);
    return "";
}

// Plays as `kestrune-keys --autoplay` does: the policy looks before each frame, and the
// release of a tap follows in the frame after the press. `check` runs after every frame.
class AutoplaySession {
  public:
    explicit AutoplaySession(GameHarness& game) : game_(game) {
        errorListener_ =
            game_.engine().local().log().addListener([this](const engine::LogLine& line) {
                if (line.level == platform::LogLevel::Error && errors_.size() < 20)
                    errors_.push_back(line.text);
            });
    }
    ~AutoplaySession() { game_.engine().local().log().removeListener(errorListener_); }

    void play(long long looks, const std::function<void()>& check = {}) {
        driver_.play(looks, [&] { frame(check); });
    }

    // Lets the player finish what it is doing, then stops acting and lets the game settle:
    // no run picked up, no key moving, the box standing with its locks.
    bool settle(const std::function<void()>& check = {}) {
        for (int f = 0; f < 600 && policy_.MidAction(); ++f) play(1, check);
        for (int f = 0; f < 600; ++f) {
            frame(check);
            const BoxGenerator* boxes = BoxGenerator::Existing();
            const Box* box = boxes ? boxes->spawnedBox.get() : nullptr;
            const InputManager* input = InputManager::Existing();
            if (f >= 120 && boardAtRest() && box && !box->IsOpening() &&
                !box->boxLockList.empty() && !(input && input->selectedKeySlot))
                return true;
        }
        return false;
    }

    const SensiblePlayerPolicy& policy() const { return policy_; }
    const std::vector<std::string>& errors() const { return errors_; }

  private:
    void frame(const std::function<void()>& check) {
        game_.host().frame();
        if (check) check();
    }

    GameHarness& game_;
    SensiblePlayerPolicy policy_;
    AutoplayDriver driver_{policy_, game_.input()};
    std::vector<std::string> errors_;
    int errorListener_ = 0;
};

std::string errorsText(const std::vector<std::string>& errors) {
    std::string out;
    for (const auto& e : errors) out += "\n  " + e;
    return out;
}

// Ten minutes of play per seed. Whenever the board is at rest: no slot over ten keys, every
// slot's list matches its blanks, balances not negative, a box beside the board. And the
// player gets on: slots merge, boxes open, a slot is bought.
class AutoplaySoak : public ::testing::TestWithParam<std::uint64_t> {};

// From the first action on, at every frame of a game played by the autoplay (the tutorial
// included: merges flying, boxes opening, slots bought, keys dealt and shuffled), the dump
// says what the save holds.
TEST_P(AutoplaySoak, TheDumpEqualsTheSaveAtEveryFrame) {
    GameHarness::Options options;
    options.seed = GetParam();
    GameHarness game(options);
    ASSERT_TRUE(game.host().framesRun() > 0) << game.why();
    AutoplaySession session(game);
    std::string fault;
    long long comparedFrames = 0, faultFrame = -1;
    nlohmann::json faultGame;
    session.play(5 * kFramesPerMinute, [&] {
        if (!fault.empty()) return;
        const nlohmann::json state = GameStateSection::Collect();
        bool compared = false;
        fault = dumpSaveDifference(state, compared);
        comparedFrames += compared;
        if (!fault.empty()) {
            faultFrame = game.host().framesRun();
            faultGame = state;
        }
    });
    ASSERT_TRUE(fault.empty()) << "frame " << faultFrame << ": " << fault << "\nafter "
                               << session.policy().lastChoice().Describe() << "\n"
                               << faultGame.dump(1);
    EXPECT_GT(comparedFrames, 4 * kFramesPerMinute);
    const auto& c = session.policy().counters();
    EXPECT_GT(c.merges, 5) << session.policy().summary();
    EXPECT_GE(c.boxesOpened, 2) << session.policy().summary();
    EXPECT_GE(c.slotsBought, 1) << session.policy().summary();
    EXPECT_GE(c.getKeyPresses, 1) << session.policy().summary();
}

TEST_P(AutoplaySoak, TenMinutesKeepTheBoardSoundAndGetSomewhere) {
    // A fresh save: the player goes through the first-play tutorial first.
    GameHarness::Options options;
    options.seed = GetParam();
    GameHarness game(options);
    ASSERT_TRUE(game.host().framesRun() > 0) << game.why();
    AutoplaySession session(game);

    long long restingFrames = 0;
    std::string fault;
    long long faultFrame = -1;
    nlohmann::json faultGame;
    session.play(10 * kFramesPerMinute, [&] {
        if (!fault.empty() || !boardAtRest()) return;
        // The dump is read at every 30th resting frame only: reading it is far dearer than a
        // frame, and the objects behind it are checked every time.
        const nlohmann::json state = restingFrames++ % 30 == 0 ? game.game() : nlohmann::json();
        fault = restingBoardFault(state);
        if (!fault.empty()) {
            faultFrame = game.host().framesRun();
            faultGame = state;
        }
    });
    const auto& c = session.policy().counters();
    ASSERT_TRUE(fault.empty()) << "frame " << faultFrame << ": " << fault << "\nafter "
                               << session.policy().lastChoice().Describe() << "\n"
                               << faultGame.dump(1) << "\n"
                               << session.policy().summary();
    EXPECT_GT(restingFrames, 1000) << "the board was hardly ever at rest";
    EXPECT_TRUE(session.errors().empty())
        << "the game logged errors:" << errorsText(session.errors());

    EXPECT_GT(c.merges, 0) << session.policy().summary();
    EXPECT_GE(c.boxesOpened, 1) << session.policy().summary();
    EXPECT_GE(c.slotsBought, 1) << session.policy().summary();
    EXPECT_EQ(c.refused, 0) << "the game turned down moves the player thought legal\n"
                            << session.policy().summary();
    EXPECT_GE(c.lowestDollars, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplaySoak, ::testing::Values(1u, 2u));

// The `game` section without what only says whether something is moving or lifted: after a
// relaunch no key is lifted, while a slot whose run partly stayed behind after a move still
// counts its dropped keys as `selected` until it is picked up again.
nlohmann::json restingView(nlohmann::json game) {
    if (game.contains("slots"))
        for (auto& slot : game["slots"]) slot.erase("selected");
    return game;
}

TEST(AutoplayRelaunch, QuitAtRestComesBackExactly) {
    GameHarness game;
    {
        AutoplaySession session(game);
        session.play(3 * kFramesPerMinute);
        ASSERT_TRUE(session.settle()) << "the board never came to rest";
        ASSERT_GT(session.policy().counters().actions, 0);
    }
    const nlohmann::json before = game.game();
    ASSERT_TRUE(before.contains("slots"));
    game.quit();
    ASSERT_TRUE(game.relaunch()) << game.why();
    game.seconds(1.0);  // the box slides in; nothing else moves
    const nlohmann::json after = game.game();

    EXPECT_EQ(restingView(after)["slots"], restingView(before)["slots"]);
    for (const char* field :
         {"balances", "box", "unlockedKeyNumber", "minSpawnableKeyIndex", "predefinedBoxIndex",
          "algorithmBoxCount", "getKeyPrice", "getKeyInteractable", "shuffleShown"})
        EXPECT_EQ(after[field], before[field]) << field;

    // And the restored game plays on.
    AutoplaySession session(game);
    session.play(kFramesPerMinute);
    EXPECT_GT(session.policy().counters().actions, 0);
    EXPECT_EQ(session.policy().counters().refused, 0);
}

}  // namespace
