#include "board/KeySlot.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlotLock.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/BoxLock.h"
#include "economy/GamePanelView.h"
#include "economy/KeyGenerator.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "presentation/KeyVanish.h"
#include "presentation/TapFeedback.h"

using platform::Ref;
using platform::SceneObject;

namespace {

template <class T>
bool contains(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(),
                       [item](const Ref<T>& r) { return r.get() == item; });
}

template <class T>
void eraseItem(std::vector<Ref<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [item](const Ref<T>& r) { return r.get() == item; }),
               list.end());
}

bool occupied(const Ref<SceneObject>& blank) {
    return blank && blank->childCount() > 0;
}

}  // namespace

// ---- lifecycle ----

void KeySlot::awake() {
    KeyGenerator& generator = KeyGenerator::I();
    _keyGenerator = generator.ref<KeyGenerator>();
    if (generator.allKeyDataList.empty() || !generator.allKeyDataList.front()) {
        platform::logError("KeySlot: the key catalogue is empty, merges start without a pause");
        return;
    }
    mergeWaitTime = generator.allKeyDataList.front()->selectedAnimTime;
}

void KeySlot::onCloned(const platform::CloneMap& map) {
    for (auto& b : keyBlanks) b = map.remap(b);
    completedCircle = map.remap(completedCircle);
    lockObject = map.remap(lockObject);
    feedBackSpawnTr = map.remap(feedBackSpawnTr);
}

std::string KeySlot::describe() const {
    std::string s = isUnlocked ? "unlocked" : "locked";
    s += isAvailable ? ", available" : ", busy";
    s += ", keys [";
    bool first = true;
    for (int i : KeyIndexList()) {
        if (!first) s += ' ';
        s += std::to_string(i);
        first = false;
    }
    s += "], selected ";
    s += std::to_string(selectedKeys.size());
    return s;
}

// ---- bookkeeping ----

void KeySlot::AddKeyToList(Key& key) {
    if (!contains(keys, &key)) keys.push_back(key.ref<Key>());
}

void KeySlot::RemoveKeyFromList(Key& key) {
    eraseItem(keys, &key);
}

void KeySlot::RemoveKeyFromSelectedList(Key& key) {
    eraseItem(selectedKeys, &key);
}

void KeySlot::ClearKeyList() {
    keys.clear();
}

void KeySlot::ClearSelectedKeyList() {
    selectedKeys.clear();
}

void KeySlot::PruneLists() {
    auto dead = [](const Ref<Key>& k) { return !k; };
    keys.erase(std::remove_if(keys.begin(), keys.end(), dead), keys.end());
    selectedKeys.erase(std::remove_if(selectedKeys.begin(), selectedKeys.end(), dead),
                       selectedKeys.end());
}

void KeySlot::SortKeyList() {
    ClearKeyList();
    for (auto& blank : keyBlanks) {
        if (!occupied(blank)) continue;
        if (Key* k = blank->child(0).getComponent<Key>()) keys.push_back(k->ref<Key>());
    }
}

void KeySlot::DestroyAllKeys() {
    for (size_t i = keys.size(); i-- > 0;) {
        Ref<Key> key = keys[i];
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
        if (Key* k = key.get()) {
            eraseItem(selectedKeys, k);
            platform::scenes().destroy(k->object());
        }
    }
    PruneLists();
}

void KeySlot::IsAvailableToggle(bool status) {
    isAvailable = status;
}

// ---- counts and tests ----

int KeySlot::GetBlankCount() const {
    return static_cast<int>(keyBlanks.size()) - static_cast<int>(keys.size());
}

bool KeySlot::DoIHaveAKey() const {
    return std::any_of(keyBlanks.begin(), keyBlanks.end(), occupied);
}

bool KeySlot::SlotCompletelyFull() const {
    return std::all_of(keyBlanks.begin(), keyBlanks.end(), occupied);
}

bool KeySlot::SlotCompletelyEmpty() const {
    return !DoIHaveAKey();
}

SceneObject* KeySlot::GetFirstKeyBlankTransform() const {
    for (auto& blank : keyBlanks)
        if (blank && !occupied(blank)) return blank.get();
    return nullptr;
}

SceneObject* KeySlot::GetKeyBlankForTransfer(int receivedKeyCount) const {
    for (size_t f = 0; f < keyBlanks.size(); ++f) {
        if (occupied(keyBlanks[f])) continue;
        const long index = static_cast<long>(f) + receivedKeyCount - 1;
        if (index < 0 || index >= static_cast<long>(keyBlanks.size())) return nullptr;
        return keyBlanks[static_cast<size_t>(index)].get();
    }
    return nullptr;
}

bool KeySlot::DoTheKeysMatch(const KeySlot& selectedKeySlot) const {
    if (keys.empty() || selectedKeySlot.selectedKeys.empty()) return false;
    const Key* mine = keys.back().get();
    const Key* theirs = selectedKeySlot.selectedKeys.back().get();
    return mine && theirs && mine->keyData == theirs->keyData;
}

int KeySlot::KeyIndexOf(const Key& key) const {
    if (KeyGenerator* g = _keyGenerator.get()) return g->GetKeyIndex(key);
    return KeyGenerator::I().GetKeyIndex(key);
}

std::vector<int> KeySlot::KeyIndexList() const {
    std::vector<int> out;
    for (auto& k : keys)
        if (k) out.push_back(KeyIndexOf(*k));
    return out;
}

// ---- selection ----

void KeySlot::Select() {
    if (isAvailable && DoIHaveAKey()) SetSelectedKeyList();
}

void KeySlot::SetSelectedKeyList() {
    ClearSelectedKeyList();
    PruneLists();
    if (keys.empty()) return;
    const KeyDataRef top = keys.back()->keyData;
    for (size_t i = keys.size(); i-- > 0;) {
        Key* k = keys[i].get();
        if (k->keyData != top) break;
        selectedKeys.push_back(keys[i]);
        k->SelectedAnimation();
    }
}

void KeySlot::UnSelect() {
    PruneLists();
    // With nothing picked up there is no drop whose landing would free the slot again.
    if (selectedKeys.empty()) return;
    isAvailable = false;
    const std::vector<Ref<Key>> dropping = selectedKeys;
    for (size_t i = 0; i < dropping.size(); ++i)
        dropping[i]->UnSelectedAnimation(i + 1 == dropping.size());
    ClearSelectedKeyList();
}

// ---- transfers ----

std::vector<Ref<Key>> KeySlot::TopOfSelection(int count) const {
    std::vector<Ref<Key>> out;
    for (auto& k : selectedKeys) {
        if (static_cast<int>(out.size()) >= count) break;
        if (k) out.push_back(k);
    }
    return out;
}

void KeySlot::UnReceivedKeyAction(int receivedKeyCount, int unReceivedKeyCount,
                                  KeySlot& selectedKeySlot) {
    if (unReceivedKeyCount <= 0) return;
    isAvailable = false;
    const std::vector<Ref<Key>> run = selectedKeySlot.selectedKeys;
    for (int i = 0; i < unReceivedKeyCount; ++i) {
        const size_t at = static_cast<size_t>(receivedKeyCount + i);
        if (at >= run.size() || !run[at]) continue;
        run[at]->UnSelectedAnimation(i == unReceivedKeyCount - 1);
    }
}

void KeySlot::GetTheKeys(KeySlot& selectedKeySlot) {
    selectedKeySlot.PruneLists();
    const int c = GetBlankCount();
    const int n = static_cast<int>(selectedKeySlot.selectedKeys.size());
    const int received = std::max(0, std::min(n, c));
    const int unReceived = c < n ? n - std::max(c, 0) : 0;
    UnReceivedKeyAction(received, unReceived, selectedKeySlot);
    platform::startRoutine(*this, ReceivedKeyTransfer(received, selectedKeySlot.ref<KeySlot>()));
}

platform::Routine KeySlot::ReceivedKeyTransfer(int receivedKeyCount, Ref<KeySlot> selectedKeySlot) {
    isAvailable = false;
    // The run is fixed now, so a selection dropped elsewhere meanwhile cannot shorten the move.
    const std::vector<Ref<Key>> run = selectedKeySlot
                                          ? selectedKeySlot->TopOfSelection(receivedKeyCount)
                                          : std::vector<Ref<Key>>{};
    bool finalFlight = false;  // the last key flies and its landing frees both slots
    bool finalDrop = false;    // the last key stayed and its drop frees the source
    for (int i = 0; i < static_cast<int>(run.size()); ++i) {
        KeySlot* source = selectedKeySlot.get();
        Key* key = run[static_cast<size_t>(i)].get();
        if (!source || !key) continue;
        const bool isLast = i == static_cast<int>(run.size()) - 1;
        SceneObject* blank = GetKeyBlankForTransfer(receivedKeyCount - i);
        if (!blank || blank->childCount() > 0) blank = GetFirstKeyBlankTransform();
        if (!blank) {
            // Filled meanwhile by another move: this key stays where it was.
            key->UnSelectedAnimation(isLast);
            finalDrop = finalDrop || isLast;
            continue;
        }
        source->RemoveKeyFromList(*key);
        source->RemoveKeyFromSelectedList(*key);
        AddKeyToList(*key);
        key->SetKeySlot(*this);
        key->GoNewTargetBlank(*source, *blank, isLast);
        finalFlight = finalFlight || isLast;
        Grid::I().CheckKeySlotCompleted(*source);
        co_await platform::WaitSeconds{kSlotTransferInterval};
    }
    SortKeyList();
    InputManager::I().SetSelectedSlotNull();
    if (!finalFlight) {
        // No landing is on its way to free the slots (nothing moved, or the run went meanwhile).
        isAvailable = true;
        if (KeySlot* source = selectedKeySlot.get(); source && !finalDrop)
            source->isAvailable = true;
        Grid::I().CheckKeySlotCompleted(*this);
    }
}

void KeySlot::KeysGoUnlock() {
    PruneLists();
    Box* box = BoxGenerator::I().spawnedBox.get();
    if (!box || selectedKeys.empty()) {
        // No box to feed: the run drops back like any refused move.
        if (!selectedKeys.empty()) TapFeedback::Shake(object());
        UnSelect();
        InputManager::I().SetSelectedSlotNull();
        return;
    }
    std::vector<Ref<BoxLock>> matched = box->GetBoxLockListByKeyData(selectedKeys.front()->keyData);
    const int c = static_cast<int>(matched.size());
    if (c == 0) TapFeedback::Shake(object());  // no lock wants this kind: the run drops back
    const int n = static_cast<int>(selectedKeys.size());
    const int received = std::min(n, c);
    const int unReceived = c < n ? n - c : 0;
    UnReceivedKeyAction(received, unReceived, *this);
    platform::startRoutine(*this,
                           MatchedKeyTransfer(received, std::move(matched), box->ref<Box>()));
}

platform::Routine KeySlot::MatchedKeyTransfer(int matchedKeyCount,
                                              std::vector<Ref<BoxLock>> matchedLockList,
                                              Ref<Box> spawnedBox) {
    isAvailable = false;
    InputManager::I().SetSelectedSlotNull();
    const std::vector<Ref<Key>> run = TopOfSelection(matchedKeyCount);
    bool lastLaunched = false;
    for (int i = 0; i < static_cast<int>(run.size()); ++i) {
        Key* key = run[static_cast<size_t>(i)].get();
        Box* box = spawnedBox.get();
        if (!key) continue;
        const bool isLast = i == static_cast<int>(run.size()) - 1;
        // A lock already claimed by another batch (or a box gone) cannot take this key.
        BoxLock* lock = nullptr;
        while (box && !matchedLockList.empty() && !lock) {
            BoxLock* candidate = matchedLockList.front().get();
            if (candidate && contains(box->boxLockList, candidate))
                lock = candidate;
            else
                matchedLockList.erase(matchedLockList.begin());
        }
        if (!lock) {
            key->UnSelectedAnimation(isLast);  // its drop frees this slot
            lastLaunched = lastLaunched || isLast;
            continue;
        }
        RemoveKeyFromList(*key);
        RemoveKeyFromSelectedList(*key);
        if (box->isPreDefinedBox) {
            const auto it = std::find_if(box->boxLockList.begin(), box->boxLockList.end(),
                                         [lock](const Ref<BoxLock>& l) { return l.get() == lock; });
            BoxGenerator::I().RemoveLockFromPreDefinedBoxList(
                static_cast<int>(it - box->boxLockList.begin()));
        }
        box->RemoveLockFromList(*lock);
        matchedLockList.erase(matchedLockList.begin());
        if (box->IsBoxCompleted() && box->isPreDefinedBox)
            BoxGenerator::I().IncreasePreDefinedBoxIndex();
        key->GoLock(*this, *lock, isLast);
        lastLaunched = lastLaunched || isLast;
        Grid::I().CheckKeySlotCompleted(*this);
        if (GamePanelView* panel = KeyGenerator::I()._gamePanelView.get())
            panel->CheckGetKeyButtonInteractableCondition();
        co_await platform::WaitSeconds{kLockTransferInterval};
    }
    if (!lastLaunched) {
        isAvailable = true;
        Grid::I().CheckKeySlotCompleted(*this);
    }
}

// ---- completion and merging ----

bool KeySlot::IsSlotCompleted() const {
    if (static_cast<int>(keys.size()) != kCompletedKeyCount) return false;
    const Key* first = keys.front().get();
    const Key* last = keys.back().get();
    if (!first || !last || first->keyData != last->keyData) return false;
    return std::all_of(keys.begin(), keys.end(),
                       [first](const Ref<Key>& k) { return k && k->keyData == first->keyData; });
}

KeySlot* KeySlot::IsSlotCompletedCheck() {
    const bool completed = IsSlotCompleted();
    if (SceneObject* circle = completedCircle.get()) circle->setActive(completed);
    return completed ? this : nullptr;
}

void KeySlot::StartMerge(bool isLastMergedKeySlot) {
    // A second merge press while this slot still merges would fly and pay the same keys twice.
    if (mergeRunning) return;
    platform::startRoutine(*this, MergeKeyRoutine(isLastMergedKeySlot));
}

platform::Routine KeySlot::MergeKeyRoutine(bool isLastMergedKeySlot) {
    if (InputManager::I().selectedKeySlot.get() != this) Select();
    PruneLists();
    if (selectedKeys.empty()) co_return;  // keys still landing: a later merge press takes it
    isAvailable = false;
    mergeRunning = true;
    mergeComboCount = Grid::I().lastSavedCompletedKeySlotCount;
    co_await platform::WaitSeconds{mergeWaitTime};
    PruneLists();
    const std::vector<Ref<Key>> flying = selectedKeys;
    if (flying.empty()) {
        mergeRunning = false;
        isAvailable = true;
        co_return;
    }
    for (size_t i = 0; i < flying.size(); ++i)
        flying[i]->GoLastSelectedKey(i + 1 == flying.size(), isLastMergedKeySlot);
}

// ---- retired keys ----

bool KeySlot::IsNeedToSort(const Key& firstDeletedKey) const {
    auto it = std::find_if(keys.begin(), keys.end(),
                           [&](const Ref<Key>& k) { return k.get() == &firstDeletedKey; });
    for (; it != keys.end(); ++it)
        if (*it && (*it)->keyData != firstDeletedKey.keyData) return true;
    return false;
}

void KeySlot::DestroyDeletedKeyAndSortList() {
    PruneLists();
    const int m = KeyGenerator::I().minSpawnableKeyIndex;
    std::vector<Ref<Key>> retired;
    for (auto& k : keys)
        if (KeyIndexOf(*k) + 1 == m) retired.push_back(k);
    if (retired.empty()) return;
    const bool needSort = IsNeedToSort(*retired.front());
    for (size_t i = retired.size(); i-- > 0;) {
        Key* k = retired[i].get();
        RemoveKeyFromList(*k);
        RemoveKeyFromSelectedList(*k);
        platform::scenes().destroy(k->object());
    }
    if (needSort) platform::startRoutine(*this, SortKeySlotAfterDelete());
}

platform::Routine KeySlot::SortKeySlotAfterDelete() {
    PruneLists();
    if (keys.empty()) co_return;
    isAvailable = false;
    std::vector<Ref<Key>> local;
    for (auto& k : keys) {
        k->object().setParent(nullptr, true);
        local.push_back(k);
        k->SelectedAnimation();
    }
    const float wait = local.front()->keyData ? local.front()->keyData->selectedAnimTime : 0.f;
    co_await platform::WaitSeconds{wait};
    bool lastLaunched = false;
    for (size_t i = 0; i < local.size(); ++i) {
        Key* k = local[i].get();
        SceneObject* blank = GetFirstKeyBlankTransform();
        if (!k || !blank) continue;
        const bool isLast = i + 1 == local.size();
        k->GoNewTargetBlank(*this, *blank, isLast);
        lastLaunched = lastLaunched || isLast;
    }
    if (!lastLaunched) {
        isAvailable = true;
        Grid::I().CheckKeySlotCompleted(*this);
    }
}

// ---- composition analysis ----

std::vector<int> KeySlot::GetKeysIndexList() const {
    std::vector<int> out;
    for (auto& k : keys) {
        if (!k) continue;
        const int index = KeyIndexOf(*k);
        if (index > 0) out.push_back(index);
    }
    return out;
}

bool KeySlot::IsHaveMaxThreeTypeKeyIndex(const std::vector<int>& maxThreeTypeKeyIndexList) const {
    for (auto& k : keys) {
        if (!k) continue;
        const int index = KeyIndexOf(*k);
        if (std::find(maxThreeTypeKeyIndexList.begin(), maxThreeTypeKeyIndexList.end(), index) !=
            maxThreeTypeKeyIndexList.end())
            return true;
    }
    return false;
}

std::vector<int> KeySlot::KeepHalfOfEachNumber(const std::vector<int>& numbers) {
    std::vector<std::pair<int, int>> counts;  // (value, count) in order of first occurrence
    for (int v : numbers) {
        auto it =
            std::find_if(counts.begin(), counts.end(), [v](const auto& p) { return p.first == v; });
        if (it == counts.end())
            counts.emplace_back(v, 1);
        else
            ++it->second;
    }
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int> out;
    for (size_t i = 0; i < counts.size() && i < 2; ++i)
        if (counts[i].second >= 2)
            out.insert(out.end(), static_cast<size_t>(counts[i].second / 2), counts[i].first);
    return out;
}

std::vector<int> KeySlot::SpawnableKeyIndexList() const {
    return KeepHalfOfEachNumber(GetKeysIndexList());
}

void KeySlot::CheckMaxThreeTypeListAndReturn(const std::vector<int>& maxThreeTypeKeyIndexList) {
    PruneLists();
    std::vector<int> contents;
    if (IsHaveMaxThreeTypeKeyIndex(maxThreeTypeKeyIndexList)) {
        for (auto& k : keys) {
            const int index = KeyIndexOf(*k);
            for (int v : maxThreeTypeKeyIndexList)
                if (index == v) contents.push_back(v);
        }
    } else {
        contents = KeepHalfOfEachNumber(GetKeysIndexList());
        std::sort(contents.begin(), contents.end(), std::greater<int>());
    }
    if (contents.size() > keyBlanks.size()) contents.resize(keyBlanks.size());

    // Whatever this slot was doing concerned the keys that are about to go.
    platform::stopAllRoutines(*this);
    mergeRunning = false;
    InputManager& input = InputManager::I();
    if (input.selectedKeySlot.get() == this) input.SetSelectedSlotNull();

    const size_t n = contents.size();
    for (const Ref<Key>& k : keys)
        if (k) KeyVanish::Play(*k);
    DestroyAllKeys();
    KeyGenerator& generator = KeyGenerator::I();
    for (size_t b = 0; b < n; ++b)
        if (SceneObject* blank = keyBlanks[b].get())
            generator.SpawnDefaultKeyForGetKeyButton(*this, contents[b], *blank, b + 1 == n);
    if (n == 0) isAvailable = true;
    Grid::I().CheckAllKeySlotCompleteConditionAfterTransfer();
}
