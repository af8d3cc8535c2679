#include "economy/KeyGenerator.h"

#include <algorithm>

#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "economy/BoxGenerator.h"
#include "economy/CurrencyManager.h"
#include "economy/GamePanelView.h"
#include "flow/ViewManager.h"
#include "foundation/Keys.h"
#include "foundation/SaveManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "services/Tracker.h"

using Kestrune::SaveManager::Keys;
using Kestrune::SaveManager::SaveManager;
using platform::Ref;
using platform::SceneObject;

namespace {

int freeBlanksByChildren(const KeySlot& slot) {
    int free = 0;
    for (const Ref<SceneObject>& blank : slot.keyBlanks)
        if (SceneObject* b = blank.get(); b && b->childCount() == 0) ++free;
    return free;
}

}  // namespace

// ---- lifecycle ----

void KeyGenerator::awake() {
    FetchGamePanelView();
    if (Grid* grid = Grid::Existing()) _grid = grid->ref<Grid>();
    LoadUnlockedKeyNumber();
    LoadMinSpawnableKeyNumber();
}

void KeyGenerator::start() {
    FetchGamePanelView();
    if (!_grid)
        if (Grid* grid = Grid::Existing()) _grid = grid->ref<Grid>();
}

void KeyGenerator::onApplicationPause(bool /*paused*/) {
    SaveUnlockedKeyNumber();
}

void KeyGenerator::onApplicationQuit() {
    SaveUnlockedKeyNumber();
}

std::string KeyGenerator::describe() const {
    return "unlocked=" + std::to_string(unlockedKeyNumber) +
           " minSpawnable=" + std::to_string(minSpawnableKeyIndex) +
           " kinds=" + std::to_string(allKeyDataList.size());
}

void KeyGenerator::FetchGamePanelView() {
    if (_gamePanelView) return;
    // The panels may come up after the generator; never bring a view manager into being here.
    if (auto* views = Kestrune::UIViewManager::ViewManager::Existing())
        _gamePanelView = views->GetView<GamePanelView>();
}

// ---- saved counters ----

void KeyGenerator::LoadUnlockedKeyNumber() {
    unlockedKeyNumber =
        SaveManager::LoadValue<int>(Keys::UNLOCKED_KEY_NUMBER, defaultUnlockedItemCount);
    const int kinds = static_cast<int>(allKeyDataList.size());
    // Progress only grows from the fresh game's count, and cannot pass the catalogue's end.
    if (unlockedKeyNumber < defaultUnlockedItemCount) {
        platform::logWarning("KeyGenerator: saved unlocked key number " +
                             std::to_string(unlockedKeyNumber) + " is below the fresh game's " +
                             std::to_string(defaultUnlockedItemCount) + "; using " +
                             std::to_string(defaultUnlockedItemCount));
        unlockedKeyNumber = defaultUnlockedItemCount;
    }
    if (kinds > 0 && unlockedKeyNumber > kinds) {
        platform::logWarning("KeyGenerator: saved unlocked key number " +
                             std::to_string(unlockedKeyNumber) + " is beyond the catalogue of " +
                             std::to_string(kinds) + " kinds; using " + std::to_string(kinds));
        unlockedKeyNumber = kinds;
    }
}

void KeyGenerator::SaveUnlockedKeyNumber() {
    SaveManager::SaveValue<int>(Keys::UNLOCKED_KEY_NUMBER, unlockedKeyNumber);
}

void KeyGenerator::LoadMinSpawnableKeyNumber() {
    if (!platform::saveStore().keyExists(Keys::MIN_SPAWNABLE_KEY_NUMBER)) return;
    int loaded = SaveManager::LoadValue<int>(Keys::MIN_SPAWNABLE_KEY_NUMBER, 0);
    const int kinds = static_cast<int>(allKeyDataList.size());
    const int highest = std::max(0, kinds - 1);
    if (loaded < 0 || loaded > highest) {
        const int fixed = std::clamp(loaded, 0, highest);
        platform::logWarning("KeyGenerator: saved lowest dealt key index " +
                             std::to_string(loaded) + " is outside the catalogue; using " +
                             std::to_string(fixed));
        loaded = fixed;
    }
    minSpawnableKeyIndex = loaded;
}

void KeyGenerator::SaveMinSpawnableKeyNumber() {
    SaveManager::SaveValue<int>(Keys::MIN_SPAWNABLE_KEY_NUMBER, minSpawnableKeyIndex);
}

void KeyGenerator::IncreaseAndSaveUnlockedKeyNumber() {
    unlockedKeyNumber += 1;
    SaveUnlockedKeyNumber();
    Tracking::Tracker::I().UnlockKeyNumberEvent(unlockedKeyNumber);
    CheckMinSpawnableKeyNumber();
}

void KeyGenerator::CheckMinSpawnableKeyNumber() {
    if (unlockedKeyNumber < kRetireFromUnlockedCount) return;
    minSpawnableKeyIndex += 1;
    SaveMinSpawnableKeyNumber();
}

// ---- kinds ----

int KeyGenerator::GetKeyIndex(const Key& key) const {
    for (size_t i = 0; i < allKeyDataList.size(); ++i)
        if (allKeyDataList[i] && allKeyDataList[i] == key.keyData) return static_cast<int>(i);
    return 0;
}

KeyDataRef KeyGenerator::KeyDataAt(int keyIndex) const {
    if (allKeyDataList.empty()) {
        platform::logError("KeyGenerator: the key catalogue is empty");
        return nullptr;
    }
    const int last = static_cast<int>(allKeyDataList.size()) - 1;
    if (keyIndex < 0 || keyIndex > last) {
        const int fixed = std::clamp(keyIndex, 0, last);
        platform::logWarning("KeyGenerator: key index " + std::to_string(keyIndex) +
                             " is outside the catalogue of " + std::to_string(last + 1) +
                             " kinds; using " + std::to_string(fixed));
        return allKeyDataList[static_cast<size_t>(fixed)];
    }
    return allKeyDataList[static_cast<size_t>(keyIndex)];
}

// ---- spawning ----

Key* KeyGenerator::MakeKey(SceneObject& parent, glm::vec3 position, bool atPosition) {
    if (!emptyKeyGo) {
        platform::logError("KeyGenerator: no key template is set; no key was made");
        return nullptr;
    }
    Ref<SceneObject> copy = atPosition ? platform::scenes().instantiate(
                                             *emptyKeyGo, position, emptyKeyGo->rotation(), &parent)
                                       : platform::scenes().instantiate(*emptyKeyGo, &parent);
    SceneObject* object = copy.get();
    if (!object) return nullptr;
    Key* key = object->getComponent<Key>();
    if (!key) {
        platform::logError("KeyGenerator: the key template carries no Key; the copy was removed");
        platform::scenes().destroy(*object);
        return nullptr;
    }
    return key;
}

void KeyGenerator::GenerateKeysByLoadedData(KeySlot& keySlot,
                                            const std::vector<int>& itemIndexList) {
    for (size_t p = 0; p < itemIndexList.size(); ++p)
        SpawnDefaultKeyByLoadedData(keySlot, itemIndexList[p], static_cast<int>(p));
}

void KeyGenerator::SpawnDefaultKeyByLoadedData(KeySlot& keySlot, int keyIndex, int blankCount) {
    if (blankCount < 0 || blankCount >= static_cast<int>(keySlot.keyBlanks.size()) ||
        !keySlot.keyBlanks[static_cast<size_t>(blankCount)]) {
        platform::logWarning("KeyGenerator: a saved key for blank " + std::to_string(blankCount) +
                             " has no blank in its slot; it was dropped");
        return;
    }
    KeyDataRef data = KeyDataAt(keyIndex);
    if (!data) return;
    Key* key = MakeKey(*keySlot.keyBlanks[static_cast<size_t>(blankCount)], {}, false);
    if (!key) return;
    key->SetKeyData(data, keySlot);
}

void KeyGenerator::SpawnDefaultKeyForGetKeyButton(KeySlot& keySlot, int keyIndex,
                                                  SceneObject& parent, bool isLast) {
    KeyDataRef data = KeyDataAt(keyIndex);
    if (!data) return;
    const SceneObject* spawn = keySpawnTransform.get();
    Key* key = MakeKey(parent, spawn ? spawn->position() : parent.position(), true);
    if (!key) return;
    key->SetKeyData(data, keySlot);
    key->GoNewTargetBlank(keySlot, parent, isLast);
}

void KeyGenerator::SpawnDefaultKeyForMerge(KeySlot& keySlot, int nextKeyIndex,
                                           glm::vec3 spawnPosition, SceneObject& parent) {
    if (allKeyDataList.empty()) {
        platform::logError("KeyGenerator: the key catalogue is empty");
        return;
    }
    // Past the highest kind the merge yields the highest kind again (the catalogue has no more).
    const int kind = std::clamp(nextKeyIndex, 0, static_cast<int>(allKeyDataList.size()) - 1);
    Key* key = MakeKey(parent, spawnPosition, true);
    if (!key) return;
    key->SetKeyData(allKeyDataList[static_cast<size_t>(kind)], keySlot);
    key->UnSelectedAnimation(true);
    if (kind == unlockedKeyNumber) IncreaseAndSaveUnlockedKeyNumber();
}

// ---- get-key button ----

void KeyGenerator::GenerateKeyByButton() {
    // Drop the selection first: a slot picked up is no place to deal into.
    InputManager& input = InputManager::I();
    if (KeySlot* selected = input.selectedKeySlot.get()) {
        selected->UnSelect();
        input.SetSelectedSlotNull();
    }

    const std::vector<Ref<KeySlot>> targets = KeySpawnableKeySlotList();
    SetSpawnableKeyDataIndexList();

    // The price (15), or nothing when the balance cannot pay it; a free press still makes its
    // zero decrease, so the balance is saved and announced. A press that can deal nothing (no
    // open slot to deal into, or no kind the box allows) is not charged at all: the player
    // never pays for an empty hand.
    const bool dealsSomething = !targets.empty() && !spawnableKeyDataIndexList.empty();
    auto& currencies = CurrencySystem::CurrencyManager::I();
    const CurrencySystem::CurrencySO* dollar = currencies.GetCurrencySO(
        CurrencySystem::CurrencyType::Soft, CurrencySystem::SoftCurrencyType::Dollar,
        CurrencySystem::HardCurrencyType::Null);
    if (!dollar) {
        platform::logError("KeyGenerator: no Dollar currency is registered; the press is free");
    } else if (dealsSomething) {
        const float balance = currencies.GetAmount(*dollar);
        currencies.DecreaseAmount(*dollar, balance >= getKeyPrice ? getKeyPrice : 0.0f);
    }

    // Deal.
    platform::Random& random = platform::random();
    for (const Ref<KeySlot>& target : targets) {
        if (spawnableKeyDataIndexList.empty()) break;
        KeySlot* slot = target.get();
        if (!slot) continue;
        const int count = GetSpawnableKeyCount(*slot);
        const int index = random.range(0, static_cast<int>(spawnableKeyDataIndexList.size()));
        const int keyIndex = spawnableKeyDataIndexList[static_cast<size_t>(index)];
        // Blanks are taken by occupancy; never start more flights than there are free blanks,
        // so the group's last key (the one that frees the slot) is always dealt.
        const int dealt = std::min(count, freeBlanksByChildren(*slot));
        for (int k = 0; k < dealt; ++k) {
            SceneObject* blank = slot->GetFirstKeyBlankTransform();
            if (!blank) break;
            SpawnDefaultKeyForGetKeyButton(*slot, keyIndex, *blank, k == dealt - 1);
        }
        spawnableKeyDataIndexList.erase(spawnableKeyDataIndexList.begin() + index);
        if (Grid* grid = _grid.get()) grid->CheckKeySlotCompleted(*slot);
    }

    FetchGamePanelView();
    if (GamePanelView* panel = _gamePanelView.get())
        panel->CheckGetKeyButtonInteractableCondition();
}

int KeyGenerator::GetSpawnableKeyCount(const KeySlot& keySlot) const {
    const int b = keySlot.GetBlankCount();
    platform::Random& random = platform::random();
    if (b >= 6) return random.range(2, 5);
    if (b == 5) return random.range(1, 5);
    if (b == 4) return random.range(1, 4);
    if (b >= 2) return random.range(1, 3);
    if (b == 1) return 1;
    return 0;
}

std::vector<Ref<KeySlot>> KeyGenerator::KeySpawnableKeySlotList() const {
    Grid* grid = _grid.get();
    if (!grid) grid = Grid::Existing();
    if (!grid) return {};
    std::vector<Ref<KeySlot>> slots = grid->KeySlotWithBlank();
    // A slot whose keys are still moving (a transfer, a merge, a re-seat, a deal) is left
    // out: keys dealt into it now would land in blanks its own flights are about to use.
    std::erase_if(slots, [](const Ref<KeySlot>& s) { return !s || !s->isAvailable; });
    if (slots.size() > 1)
        slots.erase(slots.begin() + platform::random().range(0, static_cast<int>(slots.size())));
    return slots;
}

void KeyGenerator::ClearSpawnableKeyDataIndexList() {
    spawnableKeyDataIndexList.clear();
}

void KeyGenerator::SetSpawnableKeyDataIndexList() {
    ClearSpawnableKeyDataIndexList();
    BoxGenerator* boxes = BoxGenerator::Existing();
    const int maxLock = boxes ? boxes->GetMaxBoxLockKeyValue() : 0;
    const int n = std::min(maxLock, unlockedKeyNumber) - 1;
    const int kinds = static_cast<int>(allKeyDataList.size());
    int beyond = 0;
    for (int i = 0; i < n; ++i) {
        const int value = minSpawnableKeyIndex + i;
        if (value >= kinds) {
            ++beyond;
            continue;
        }
        spawnableKeyDataIndexList.push_back(value);
        spawnableKeyDataIndexList.push_back(value);
    }
    if (beyond > 0)
        platform::logWarning("KeyGenerator: " + std::to_string(beyond) +
                             " dealable kind(s) lie beyond the key catalogue and were left out");
}

// ---- shuffle button ----

void KeyGenerator::StartShuffle() {
    SetMaxTwoKeyDataIndexList();
    Grid* grid = _grid.get();
    if (!grid) grid = Grid::Existing();
    if (grid) {
        const std::vector<Ref<KeySlot>> slots = grid->allKeySlotList;
        for (const Ref<KeySlot>& s : slots)
            if (KeySlot* slot = s.get()) slot->CheckMaxThreeTypeListAndReturn(maxKeyIndexList);
    }
    FetchGamePanelView();
    if (GamePanelView* panel = _gamePanelView.get())
        panel->CheckGetKeyButtonInteractableCondition();
}

std::vector<int> KeyGenerator::AllKeyDataIndexList() const {
    std::vector<int> indices;
    Grid* grid = _grid.get();
    if (!grid) grid = Grid::Existing();
    if (!grid) return indices;
    for (const Ref<KeySlot>& s : grid->GetUnlockedKeySlotList()) {
        const KeySlot* slot = s.get();
        if (!slot) continue;
        for (const Ref<Key>& k : slot->keys) {
            const Key* key = k.get();
            if (!key) continue;
            const int index = GetKeyIndex(*key);
            if (std::find(indices.begin(), indices.end(), index) == indices.end())
                indices.push_back(index);
        }
    }
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    return indices;
}

void KeyGenerator::SetMaxTwoKeyDataIndexList() {
    maxKeyIndexList.clear();
    std::vector<int> all = AllKeyDataIndexList();
    std::erase(all, 0);
    for (size_t i = 0; i < all.size() && i < 2; ++i) maxKeyIndexList.push_back(all[i]);
    for (int v : maxKeyIndexList) platform::log("Max key list: : " + std::to_string(v));
}
