#include "board/Grid.h"

#include <algorithm>

#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/KeyGenerator.h"
#include "foundation/Keys.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"

using Kestrune::SaveManager::Keys;
using platform::Ref;

namespace {

std::string slotKey(size_t index) {
    return Keys::KEY_SLOT_DATA + std::to_string(index);
}

}  // namespace

// ---- lifecycle ----

void Grid::awake() {
    _keyGenerator = KeyGenerator::I().ref<KeyGenerator>();
    MatchRecordsToBoard();
    LoadKeySlotData();
}

void Grid::start() {
    for (size_t i = 0; i < keySlotDataList.size() && i < allKeySlotList.size(); ++i) {
        KeySlot* slot = allKeySlotList[i].get();
        if (!slot) continue;
        KeySlotData& record = keySlotDataList[i];
        slot->isUnlocked = record.isUnlocked;
        if (slot->isUnlocked) {
            record.keySlotKeyDataIndexList =
                ValidKeyIndices(record.keySlotKeyDataIndexList, static_cast<int>(i),
                                static_cast<int>(slot->keyBlanks.size()));
            if (KeyGenerator* generator = _keyGenerator.get())
                generator->GenerateKeysByLoadedData(*slot, record.keySlotKeyDataIndexList);
        } else if (KeySlotLock* lock = slot->lockObject.get()) {
            lock->SetKeySlotUnlockWithoutAnimation(false);
        }
    }
    SetFirstLockedKeySlotPrice();
    CheckAllKeySlotCompleteConditionAfterTransfer();
}

void Grid::onApplicationPause(bool /*paused*/) {
    SaveKeySlotData();
}

void Grid::onApplicationQuit() {
    SaveKeySlotData();
}

void Grid::update() {
    if (retirementPending) RemoveRetiredKeysFromRestingSlots();
}

std::string Grid::describe() const {
    return std::to_string(allKeySlotList.size()) + " slots, " +
           std::to_string(completedKeySlotList.size()) + " completed";
}

// ---- saved records ----

void Grid::MatchRecordsToBoard() {
    const size_t slots = allKeySlotList.size();
    if (keySlotDataList.size() == slots) return;
    platform::logWarning("Grid: " + std::to_string(keySlotDataList.size()) +
                         " designed slot records for " + std::to_string(slots) +
                         " slots; missing ones start locked and empty, extra ones are ignored");
    keySlotDataList.resize(slots);
}

void Grid::LoadKeySlotData() {
    platform::SaveStore& store = platform::saveStore();
    for (size_t i = 0; i < allKeySlotList.size(); ++i) {
        const std::string key = slotKey(i);
        if (!store.keyExists(key)) continue;
        std::optional<nlohmann::json> saved = store.loadRecord(key);
        if (!saved) {
            platform::logWarning("Grid: saved " + key +
                                 " is not a slot record; the slot keeps its fresh state");
            continue;
        }
        try {
            KeySlotData record = saved->get<KeySlotData>();
            keySlotDataList[i].isUnlocked = record.isUnlocked;
            keySlotDataList[i].keySlotKeyDataIndexList = std::move(record.keySlotKeyDataIndexList);
        } catch (const nlohmann::json::exception& e) {
            platform::logWarning("Grid: saved " + key + " cannot be read (" + e.what() +
                                 "); the slot keeps its fresh state");
        }
    }
    // Records of slots the board no longer has stay in the store untouched.
    if (store.keyExists(slotKey(allKeySlotList.size())))
        platform::logWarning("Grid: the save holds records beyond the board's " +
                             std::to_string(allKeySlotList.size()) +
                             " slots; they are kept but not used");
}

std::vector<int> Grid::ValidKeyIndices(const std::vector<int>& saved, int slotIndex,
                                       int blankCount) const {
    const int catalogueSize =
        _keyGenerator ? static_cast<int>(_keyGenerator->allKeyDataList.size()) : 0;
    std::vector<int> valid;
    int dropped = 0;
    for (int index : saved) {
        if (index >= 0 && index < catalogueSize)
            valid.push_back(index);
        else
            ++dropped;
    }
    if (dropped > 0)
        platform::logWarning("Grid: slot " + std::to_string(slotIndex) + " had " +
                             std::to_string(dropped) +
                             " saved key(s) outside the key catalogue of " +
                             std::to_string(catalogueSize) + " kinds; they were dropped");
    if (static_cast<int>(valid.size()) > blankCount) {
        platform::logWarning("Grid: slot " + std::to_string(slotIndex) + " had " +
                             std::to_string(valid.size()) + " saved keys for " +
                             std::to_string(blankCount) + " blanks; the top ones were dropped");
        valid.resize(static_cast<size_t>(std::max(blankCount, 0)));
    }
    return valid;
}

void Grid::SetKeySlotUnlockData(KeySlot& keySlot, int currentKeySlotIndex) {
    keySlotDataList[static_cast<size_t>(currentKeySlotIndex)].isUnlocked = keySlot.isUnlocked;
}

void Grid::SetKeySlotKeyTypeIndex(KeySlot& keySlot, int currentKeySlotIndex) {
    keySlotDataList[static_cast<size_t>(currentKeySlotIndex)].keySlotKeyDataIndexList =
        keySlot.KeyIndexList();
}

void Grid::SaveKeySlotData() {
    // Before the board was built from the save, its slots hold nothing worth writing over it.
    if (!hasStarted()) return;
    for (size_t i = 0; i < allKeySlotList.size() && i < keySlotDataList.size(); ++i) {
        KeySlot* slot = allKeySlotList[i].get();
        if (!slot) continue;
        SetKeySlotUnlockData(*slot, static_cast<int>(i));
        SetKeySlotKeyTypeIndex(*slot, static_cast<int>(i));
    }
    SaveKeySlotDataList();
}

void Grid::SaveKeySlotDataList() {
    for (size_t i = 0; i < keySlotDataList.size(); ++i)
        platform::saveStore().saveRecord(slotKey(i), nlohmann::json(keySlotDataList[i]));
}

// ---- completion and merging ----

void Grid::AddKeySlotToCompletedKeySlotList(KeySlot& keySlot) {
    for (auto& s : completedKeySlotList)
        if (s.get() == &keySlot) return;
    completedKeySlotList.push_back(keySlot.ref<KeySlot>());
}

void Grid::RemoveKeySlotFromCompletedKeySlotList(KeySlot& keySlot) {
    completedKeySlotList.erase(
        std::remove_if(completedKeySlotList.begin(), completedKeySlotList.end(),
                       [&](const Ref<KeySlot>& s) { return !s || s.get() == &keySlot; }),
        completedKeySlotList.end());
}

void Grid::CheckKeySlotCompleted(KeySlot& keySlot) {
    if (keySlot.IsSlotCompletedCheck())
        AddKeySlotToCompletedKeySlotList(keySlot);
    else
        RemoveKeySlotFromCompletedKeySlotList(keySlot);
}

void Grid::CheckAllKeySlotCompleteConditionAfterTransfer() {
    for (auto& s : allKeySlotList)
        if (KeySlot* slot = s.get()) CheckKeySlotCompleted(*slot);
}

void Grid::SetLastSavedCompletedKeySlotCount(int completedKeySlotListCount) {
    lastSavedCompletedKeySlotCount = completedKeySlotListCount;
}

void Grid::StartMergeForAllCompletedKeySlot() {
    // Slots still merging from an earlier press are left to finish that merge.
    std::vector<Ref<KeySlot>> toMerge;
    for (auto& s : completedKeySlotList)
        if (s && !s->IsMerging()) toMerge.push_back(s);
    if (toMerge.empty()) return;
    InputManager& input = InputManager::I();
    input.UnselectUncompletedKeySlot();
    SetLastSavedCompletedKeySlotCount(static_cast<int>(toMerge.size()));
    const size_t n = toMerge.size();
    for (size_t i = 0; i < n; ++i)
        if (KeySlot* slot = toMerge[i].get()) slot->StartMerge(i + 1 == n && n > 1);
    input.selectedKeySlot = nullptr;
}

// ---- retired keys ----

std::vector<Ref<KeySlot>> Grid::GetTheSlotsContainingDeletedKey() const {
    std::vector<Ref<KeySlot>> out;
    KeyGenerator* generator = _keyGenerator.get();
    if (!generator) return out;
    const int m = generator->minSpawnableKeyIndex;
    for (auto& s : allKeySlotList) {
        if (!s) continue;
        const bool hasRetired = std::any_of(s->keys.begin(), s->keys.end(), [&](const Ref<Key>& k) {
            return k && generator->GetKeyIndex(*k) + 1 == m;
        });
        if (hasRetired) out.push_back(s);
    }
    return out;
}

bool Grid::IsBusy(const KeySlot& keySlot) const {
    const InputManager* input = InputManager::Existing();
    return !keySlot.isAvailable || keySlot.IsMerging() ||
           (input && input->selectedKeySlot.get() == &keySlot);
}

void Grid::CheckDestroyDeletedKeys() {
    selectedKeySlots.clear();
    selectedKeySlots = GetTheSlotsContainingDeletedKey();
    if (selectedKeySlots.empty()) return;
    platform::log("TEST GRIDDE");
    RemoveRetiredKeysFromRestingSlots();
}

void Grid::RemoveRetiredKeysFromRestingSlots() {
    // A slot whose keys are moving or picked up is left until it is at rest again: removing
    // keys under a running flight would leave that flight without the landing that frees it.
    retirementPending = false;
    for (auto& s : GetTheSlotsContainingDeletedKey()) {
        KeySlot* slot = s.get();
        if (IsBusy(*slot)) {
            retirementPending = true;
            continue;
        }
        slot->DestroyDeletedKeyAndSortList();
    }
}

// ---- board-wide queries ----

KeySlot* Grid::GetFirstLockedKeySlot() const {
    for (auto& s : allKeySlotList)
        if (s && !s->isUnlocked) return s.get();
    return nullptr;
}

void Grid::SetFirstLockedKeySlotPrice() {
    KeySlot* slot = GetFirstLockedKeySlot();
    if (!slot) return;
    if (KeySlotLock* lock = slot->lockObject.get()) {
        lock->SetPriceText();
        lock->SetLockImageAlphaFull();
    }
}

std::vector<Ref<KeySlot>> Grid::GetUnlockedKeySlotList() const {
    std::vector<Ref<KeySlot>> out;
    for (auto& s : allKeySlotList)
        if (s && s->isUnlocked) out.push_back(s);
    return out;
}

int Grid::GetTotalEmptyKeyBlankCount() const {
    int total = 0;
    for (auto& s : allKeySlotList)
        if (s && s->isUnlocked) total += s->GetBlankCount();
    return total;
}

int Grid::GetAllKeyCount() const {
    int total = 0;
    for (auto& s : allKeySlotList)
        if (s) total += static_cast<int>(s->keys.size());
    return total;
}

std::vector<Ref<KeySlot>> Grid::KeySlotWithBlank() const {
    std::vector<Ref<KeySlot>> out;
    for (auto& s : allKeySlotList)
        if (s && s->isUnlocked && !s->SlotCompletelyFull()) out.push_back(s);
    return out;
}

void Grid::DestroyAllKeysForShuffle() {
    for (auto& s : allKeySlotList)
        if (KeySlot* slot = s.get()) slot->DestroyAllKeys();
}

int Grid::IndexOfKeySlot(const KeySlot& keySlot) const {
    for (size_t i = 0; i < allKeySlotList.size(); ++i)
        if (allKeySlotList[i].get() == &keySlot) return static_cast<int>(i);
    return -1;
}
