#pragma once

// A small game scene for the economy's tests: the economy built by buildEconomy from content
// of the test's own (a short key catalogue, three predefined boxes by default), a board built
// by buildBoard from a given layout, and the presentation managers. Saved state can be seeded
// before start(); relaunch() opens a new session on the same save folder.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BoardWorld.h"
#include "board/BoardSceneBuilder.h"
#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/KeySlot.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/BoxLock.h"
#include "economy/BoxReward.h"
#include "economy/CurrencyManager.h"
#include "economy/EconomyContent.h"
#include "economy/EconomySceneBuilder.h"
#include "economy/KeyGenerator.h"
#include "frontend/headless/PlayerInput.h"
#include "platform/SaveStore.h"
#include "platform/Scenes.h"
#include "presentation/PresentationContent.h"
#include "presentation/PresentationSceneBuilder.h"
#include "services/Tracker.h"
#include "support/SceneSession.h"

namespace econtest {

using nlohmann::json;

inline constexpr const char* kDollarKey = "testDollar";
inline constexpr const char* kGemKey = "testGem";
inline constexpr int kIncrease = 15;  // endlessBoxIncreaseAmount

// `kinds` key kinds numbered 1, 2, 3 ... with readable colours.
inline json keysJson(int kinds = 20) {
    json list = json::array();
    for (int i = 0; i < kinds; ++i)
        list.push_back({{"number", i + 1},
                        {"outsideColor", i % 2 ? "#1E88E5" : "#E53935"},
                        {"insideColor", "#FFFFFF"}});
    return {{"selectedAnimTime", 0.15}, {"keys", list}};
}

inline json economyJson(float dollars = 10.0f, int defaultUnlocked = 5, int minSpawnable = 0) {
    return {{"currencies",
             {{{"currencyType", "Soft"},
               {"softCurrencyType", "Dollar"},
               {"hardCurrencyType", "Null"},
               {"displayName", "Dollar"},
               {"uniqueSaveKey", kDollarKey},
               {"initialAmount", dollars}},
              {{"currencyType", "Hard"},
               {"softCurrencyType", "Null"},
               {"hardCurrencyType", "Gem"},
               {"displayName", "Gem"},
               {"uniqueSaveKey", kGemKey},
               {"initialAmount", 3}}}},
            {"getKeyPrice", 15},
            {"incMoneyAmount", 10},
            {"multiMergeBonusMoneyAmount", 5},
            {"defaultUnlockedItemCount", defaultUnlocked},
            {"minSpawnableKeyIndex", minSpawnable}};
}

inline json box(int tmpl, int money, std::vector<int> locks, std::vector<int> rewards) {
    return {{"template", tmpl}, {"money", money}, {"locks", locks}, {"rewards", rewards}};
}

// Three predefined boxes by default; lock data index i asks for key index i.
inline json boxesJson(json predefined = json::array({box(0, 20, {1, 1}, {0}),
                                                     box(0, 30, {2, 1}, {0, 1}),
                                                     box(1, 40, {3, 3, 2}, {0, 1, 2})}),
                      int lastKey = 19) {
    return {{"endlessBoxIncreaseAmount", kIncrease},
            {"lockCatalogue", {{"firstKey", 0}, {"lastKey", lastKey}}},
            {"rewards",
             {{{"name", "MoneyStack"}, {"rewardType", "MoneyStack"}, {"color", "#3FBF5F"}},
              {{"name", "Gold"}, {"rewardType", "Gold"}, {"color", "#FFC53D"}},
              {{"name", "Diamond"}, {"rewardType", "Diamond"}, {"color", "#6FE3FF"}}}},
            {"boxTemplates",
             {{{"name", "Small"},
               {"lockPlaces", 6},
               {"rewardPlaces", 3},
               {"bodyColor", "#9A6B3F"},
               {"flapColor", "#7A4F2A"}},
              {{"name", "Large"},
               {"lockPlaces", 12},
               {"rewardPlaces", 4},
               {"bodyColor", "#5C6B8A"},
               {"flapColor", "#44506B"}}}},
            {"predefinedBoxes", predefined}};
}

class EconomyWorld {
  public:
    explicit EconomyWorld(BoardContent board = boardtest::layout({boardtest::open({}),
                                                                  boardtest::open({})}),
                          json keys = keysJson(), json economy = economyJson(),
                          json boxes = boxesJson())
        : board_(std::move(board)), content_(EconomyContent::FromJson(keys, economy, boxes)) {}

    // Builds the scene and runs its first frame (the starts).
    void start() {
        session_.start("Economy", [this] { build(); });
    }
    void relaunch() { session_.relaunch(); }
    void pause() { session_->pause(true); }
    void resume() { session_->pause(false); }
    void quit() { session_->quit(); }

    engine::Engine& engine() { return session_.engine(); }
    void frames(int n) { session_->runFrames(n); }
    void seconds(double s) { session_->runSeconds(s); }
    void settle() { seconds(2.0); }

    const EconomyContent& content() const { return content_; }
    KeyGenerator& generator() { return KeyGenerator::I(); }
    BoxGenerator& boxes() { return BoxGenerator::I(); }
    Grid& grid() { return Grid::I(); }
    InputManager& input() { return InputManager::I(); }
    KeySlot& slot(int i) { return *Grid::I().allKeySlotList.at(static_cast<size_t>(i)); }
    std::vector<int> keys(int i) { return slot(i).KeyIndexList(); }
    Box* currentBox() { return BoxGenerator::I().spawnedBox.get(); }

    const CurrencySystem::CurrencySO& dollar() {
        return *CurrencySystem::CurrencyManager::I().GetCurrencySO(
            CurrencySystem::CurrencyType::Soft, CurrencySystem::SoftCurrencyType::Dollar,
            CurrencySystem::HardCurrencyType::Null);
    }
    float dollars() { return CurrencySystem::CurrencyManager::I().GetAmount(dollar()); }
    // The box's money, won as the feed of its last lock decides (the slot's feed does this).
    void awardIfOpened(const Box& b) {
        if (b.IsBoxCompleted())
            CurrencySystem::CurrencyManager::I().Award(dollar(),
                                                       static_cast<float>(b.earnedMoneyAmount));
    }

    // Lock data indices of the current box's closed locks, in lock order.
    std::vector<int> lockIndices() {
        std::vector<int> out;
        const Box* b = currentBox();
        if (!b) return out;
        for (const auto& l : b->boxLockList) {
            const auto& all = BoxGenerator::I().allBoxLockDataList;
            out.push_back(
                static_cast<int>(std::find(all.begin(), all.end(), l->boxLockData) - all.begin()));
        }
        return out;
    }
    std::vector<int> rewardIndices() {
        return currentBox() ? currentBox()->GetRewardIndexList() : std::vector<int>{};
    }

    // Sends every lock of the current box its key the way a slot's lock move does (without
    // the keys), then lets the box open and hand over to the next one.
    void feedCurrentBox() {
        Box* b = currentBox();
        ASSERT_NE(b, nullptr);
        BoxGenerator& gen = BoxGenerator::I();
        while (!b->boxLockList.empty()) {
            BoxLock* lock = b->boxLockList.front().get();
            if (b->isPreDefinedBox) gen.RemoveLockFromPreDefinedBoxList(0);
            b->RemoveLockFromList(*lock);
            if (b->IsBoxCompleted() && b->isPreDefinedBox) gen.IncreasePreDefinedBoxIndex();
            lock->MoveBodyMeshAndRotateKey();
        }
        awardIfOpened(*b);
        b->OpenFlap();
        settle();
    }

    // A tap as the player makes it: through the main camera onto the object's collider.
    bool tap(const std::string& objectName) { return session_.tap(objectName); }

    bool logged(platform::LogLevel level, const std::string& fragment) {
        return engine().local().log().contains(level, fragment);
    }
    int countLines(const std::string& text) {
        int n = 0;
        for (auto& l : engine().local().log().lines())
            if (l.text == text) ++n;
        return n;
    }
    std::vector<nlohmann::json> analytics(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (const auto& e : engine().local().analytics().events())
            if (e.value("name", "") == name) out.push_back(e);
        return out;
    }

  private:
    void build() {
        EconomySceneParts economy = buildEconomy(content_, nullptr);
        BoardSceneParts board = buildBoard(board_);
        economy.keyGenerator->SetEmptyKeyGo(board.keyTemplate);
        buildPresentation(PresentationContent::Load(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
        buildBoardPresentation(board);
        // The analytics hear the progress as the game scene's tracker does.
        platform::scenes().createObject("Tracker")->addComponent<Tracking::Tracker>();
    }

    BoardContent board_;
    EconomyContent content_;
    kktest::SceneSession session_;
};

}  // namespace econtest
