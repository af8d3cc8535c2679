#pragma once

// A small game scene for the board's tests: a key catalogue of its own, the currency manager
// with the soft currency, the key generator, the board built by buildBoard from a given
// layout, and the haptics and particle managers. Saved state can be seeded before start().

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardSceneBuilder.h"
#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/BoxLock.h"
#include "economy/CurrencyManager.h"
#include "economy/KeyGenerator.h"
#include "engine/RecordingHaptics.h"
#include "foundation/ContentFile.h"
#include "foundation/Keys.h"
#include "frontend/headless/PlayerInput.h"
#include "model/GameModel.h"
#include "platform/Physics.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "presentation/CuePlayer.h"
#include "presentation/HapticManager.h"
#include "presentation/ParticleManager.h"
#include "presentation/PresentationSceneBuilder.h"
#include "services/Tracker.h"
#include "support/SceneSession.h"

namespace boardtest {

inline constexpr int kIncMoney = 10;
inline constexpr int kComboBonus = 5;
inline constexpr const char* kDollarKey = "testDollar";

// Open slot with keys (bottom first), or a locked one with a price.
inline BoardSlotContent open(std::vector<int> keys, float x = 0.f) {
    return BoardSlotContent{{x, -6.f}, true, std::move(keys), 0};
}
inline BoardSlotContent locked(int price, float x = 0.f) {
    return BoardSlotContent{{x, 0.f}, false, {}, price};
}

// Slots side by side in one row, in the given order.
inline BoardContent layout(std::vector<BoardSlotContent> slots) {
    BoardContent board;
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].position.x = -4.5f + 1.8f * static_cast<float>(i % 6);
        slots[i].position.y = i < 6 ? -7.f : -0.8f;
    }
    board.slots = std::move(slots);
    return board;
}

// The game's own board (content/board.json), read straight from the file: the services that
// would load it do not exist before the world does.
inline BoardContent realBoard(int keyKinds) {
    std::ifstream in(std::string(KK_SOURCE_CONTENT_DIR) + "/board.json");
    const Kestrune::Core::ContentFile file("board.json", nlohmann::json::parse(in));
    return BoardContent::Read(file.root(), keyKinds);
}

inline std::vector<KeyDataRef> catalogue(int kinds) {
    std::vector<KeyDataRef> out;
    for (int i = 0; i < kinds; ++i) {
        auto d = std::make_shared<KeyData>();
        d->name = "Key_" + std::to_string(i);
        d->keyNumber = i + 1;
        d->keyInsideMaterial = platform::Material{"in", glm::vec4(0.1f * i, 0.2f, 0.3f, 1.f)};
        d->keyOutsideMaterial = platform::Material{"out", glm::vec4(0.3f, 0.1f * i, 0.2f, 1.f)};
        d->selectedAnimTime = 0.2f;
        out.push_back(d);
    }
    return out;
}

class BoardWorld {
  public:
    explicit BoardWorld(BoardContent board, int kinds = 12)
        : board_(std::move(board)), keys_(catalogue(kinds)) {}

    // Save-store values the next start() will find.
    void seedSlot(int index, const KeySlotData& record) {
        platform::saveStore().saveRecord(
            Kestrune::SaveManager::Keys::KEY_SLOT_DATA + std::to_string(index),
            nlohmann::json(record));
    }
    void seedRaw(int index, const nlohmann::json& value) {
        platform::saveStore().saveRecord(
            Kestrune::SaveManager::Keys::KEY_SLOT_DATA + std::to_string(index), value);
    }
    void seedDollars(float amount) { platform::saveStore().saveFloat(kDollarKey, amount); }

    // Without it the board's cues go unheard (set before start()).
    bool withCues = true;

    // Builds the scene and runs its first frame (the starts).
    void start() {
        session_.start("Board", [this] { build(); });
    }
    // A new session on the same save folder.
    void relaunch() { session_.relaunch(); }

    engine::Engine& engine() { return session_.engine(); }
    void frames(int n) { session_->runFrames(n); }
    void seconds(double s) { session_->runSeconds(s); }
    // Long enough for any move, merge or re-sort to land.
    void settle() { seconds(2.0); }

    Grid& grid() { return Grid::I(); }
    KeyGenerator& generator() { return KeyGenerator::I(); }
    InputManager& input() { return InputManager::I(); }
    KeySlot& slot(int i) { return *Grid::I().allKeySlotList.at(static_cast<size_t>(i)); }
    std::vector<int> keys(int i) { return slot(i).KeyIndexList(); }
    const std::vector<KeyDataRef>& kinds() const { return keys_; }
    KeySlotLock& lock(int i) { return *slot(i).lockObject; }

    float dollars() {
        auto& cm = CurrencySystem::CurrencyManager::I();
        return cm.GetAmount(CurrencySystem::CurrencyType::Soft,
                            CurrencySystem::SoftCurrencyType::Dollar,
                            CurrencySystem::HardCurrencyType::Null);
    }

    // A tap as the player makes it: through the main camera onto the object's collider.
    bool tap(const std::string& objectName) { return session_.tap(objectName); }
    bool tapSlot(int i) { return tap("KeySlot_" + std::to_string(i)); }

    // A box beside the board with one lock per kind given, made the current box.
    Box& addBox(const std::vector<int>& lockKinds, bool predefined = false, int money = 25) {
        auto& scenes = platform::scenes();
        auto place = scenes.createObject("BoxPlace");
        place->setPosition({0.f, 0.f, 6.f});
        auto boxObject = scenes.createObject("Box");
        boxObject->setParent(place.get(), false);
        boxObject->addComponent<platform::BoxCollider>().setSize({4.f, 2.f, 2.f});
        Box& box = boxObject->addComponent<Box>();
        box.isPreDefinedBox = predefined;
        box.earnedMoneyAmount = money;
        for (size_t i = 0; i < lockKinds.size(); ++i) {
            auto lockObject = scenes.createObject("Lock_" + std::to_string(i));
            lockObject->setParent(boxObject.get(), false);
            lockObject->setLocalPosition({-1.5f + 0.6f * static_cast<float>(i), 1.f, 0.f});
            auto keyPlace = scenes.createObject("KeyPlace");
            keyPlace->setParent(lockObject.get(), false);
            auto body = scenes.createObject("Body");
            body->setParent(lockObject.get(), false);
            BoxLock& lock = lockObject->addComponent<BoxLock>();
            lock.keyTransform = keyPlace;
            lock.SetParts(body, {}, {});
            auto data = std::make_shared<BoxLockData>();
            data->keyData = keys_.at(static_cast<size_t>(lockKinds[i]));
            data->boxLockNumber = lockKinds[i] + 1;
            lock.SetBoxLockData(box, data);
            box.AddLockToList(lock);
        }
        BoxGenerator& generator = BoxGenerator::I();
        if (predefined) {
            // The sequence's entry for this box (lock for lock) and one box after it.
            GeneratedBoxData entry;
            for (size_t i = 0; i < lockKinds.size(); ++i)
                entry.boxLockDataIndexList.push_back(static_cast<int>(i));
            generator.preDefinedBoxList = {entry, entry};
        }
        generator.spawnedBox = box.ref<Box>();
        generator.PutSequenceInState();  // a new box standing, as SpawnBox puts it
        return box;
    }

    // The haptic presets asked for since the last call.
    std::vector<std::string> takeHaptics() {
        std::vector<std::string> out;
        for (auto& r : engine().local().haptics().requests())
            if (r.type == engine::HapticRequest::Type::Preset) out.push_back(r.preset);
        engine().local().haptics().clear();
        return out;
    }
    bool logged(platform::LogLevel level, const std::string& fragment) {
        return engine().local().log().contains(level, fragment);
    }
    // Lines of the log exactly equal to `text`.
    int countLines(const std::string& text) {
        int n = 0;
        for (auto& l : engine().local().log().lines())
            if (l.text == text) ++n;
        return n;
    }

  private:
    void build() {
        auto& scenes = platform::scenes();
        auto currencies = scenes.createObject("Currencies");
        currencies->setActive(false);
        auto& cm = currencies->addComponent<CurrencySystem::CurrencyManager>();
        auto dollar = std::make_shared<CurrencySystem::CurrencySO>();
        dollar->CurrencyType = CurrencySystem::CurrencyType::Soft;
        dollar->SoftCurrencyType = CurrencySystem::SoftCurrencyType::Dollar;
        dollar->UniqueSaveKey = kDollarKey;
        dollar->DisplayName = "Dollar";
        cm.CurrencySOList = {dollar};
        currencies->setActive(true);

        auto spawn = scenes.createObject("KeySpawn");
        spawn->setPosition({0.f, 0.f, -9.f});
        auto generatorObject = scenes.createObject("KeyGenerator");
        generatorObject->setActive(false);
        auto& generator = generatorObject->addComponent<KeyGenerator>();
        generator.allKeyDataList = keys_;
        generator.incMoneyAmount = kIncMoney;
        generator.multiMergeBonusMoneyAmount = kComboBonus;
        generator.SetDefaultUnlockedItemCount(5);
        generator.SetKeySpawnTransform(spawn);

        BoardSceneParts parts = buildBoard(board_);
        generator.SetEmptyKeyGo(parts.keyTemplate);
        generatorObject->setActive(true);

        auto haptics = scenes.createObject("Haptics");
        haptics->setActive(false);
        haptics->addComponent<KestruneHapticManager::HapticManager>().SetHapticSettings(
            KestruneHapticManager::HapticSettings::Load());
        haptics->setActive(true);
        scenes.createObject("Particles")->addComponent<ParticleManager>();
        // The board's sounds, haptics and effects are played as the game scene plays them.
        if (withCues) scenes.createObject("CuePlayer")->addComponent<CuePlayer>();
        buildBoardPresentation(parts);
        // The analytics hear the progress as the game scene's tracker does.
        scenes.createObject("Tracker")->addComponent<Tracking::Tracker>();
        // Without templates it makes no box of its own; tests place theirs with addBox().
        scenes.createObject("BoxGenerator")->addComponent<BoxGenerator>();
    }

    BoardContent board_;
    std::vector<KeyDataRef> keys_;
    kktest::SceneSession session_;
};

}  // namespace boardtest
