/*
 * Holds the keys of one board slot and plays the moves, feeds, merges and refills that concern
 * them. The rules decide an outcome first, the lists and the selection are updated to match, and
 * routines then fly the keys one by one or together. keys runs from the bottom of the slot to the
 * top, while selectedKeys holds the lifted run from its top key down. A slot is available only
 * when it is not held, merging, moving or waiting for the grid to retire keys. Keys that have left
 * the list but are still in the air are tracked apart, so the source stays busy until they land.
 */
#include "board/KeySlot.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "board/BoardCues.h"
#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlotLock.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/BoxLock.h"
#include "economy/CurrencyManager.h"
#include "economy/KeyGenerator.h"
#include "model/GameModel.h"
#include "model/GameSave.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"
#include "rules/BoxSequence.h"
#include "rules/Merge.h"
#include "rules/Moves.h"
#include "rules/Shuffle.h"

using platform::Ref;
using platform::SceneObject;

namespace {

// The merge's money pop-up, and the combo's, come up this long after its new keys appear.
constexpr float kMergeRewardDelay = 0.25f;
// Counted from the same moment as the money pop-up, so the combo follows it by 0.1 s.
constexpr float kComboDelay = 0.35f;

// Compares the objects themselves, so two keys of the same kind remain distinct entries.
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

// Goes by the blank's children rather than by the keys list, so a blank is taken as soon as a
// flying key is attached to it. A null blank counts as free.
bool occupied(const Ref<SceneObject>& blank) {
    return blank && blank->childCount() > 0;
}

}  // namespace

// ---- lifecycle ----

SlotAvailability::operator bool() const {
    // Works the state out anew at each read. Without a bound slot it reads as available.
    return !slot_ || slot_->IsAvailable();
}

// Assigning sets or lifts the hold and nothing more: after true is assigned the slot still reads
// as busy while its keys move or a merge runs.
SlotAvailability& SlotAvailability::operator=(bool available) {
    if (slot_) slot_->IsAvailableToggle(available);
    return *this;
}

void KeySlot::awake() {
    isAvailable.Bind(this);
    KeyGenerator& generator = KeyGenerator::I();
    _keyGenerator = generator.ref<KeyGenerator>();
    if (generator.allKeyDataList.empty() || !generator.allKeyDataList.front()) {
        platform::logError("KeySlot: the key catalogue is empty, merges start without a pause");
        return;
    }
    // The pause before a merge flies is the lift time of the first catalogue kind, so a run whose
    // kind shares that time has finished rising when the flight starts.
    mergeWaitTime = generator.allKeyDataList.front()->selectedAnimTime;
}

// The availability proxy must point at the clone, and the blanks must be the clone's own, or it
// would seat its keys in the original slot. Animations and departing keys are dropped because they
// belong to the original's motion and would make the clone look busy.
void KeySlot::onCloned(const platform::CloneMap& map) {
    isAvailable.Bind(this);
    animations.clear();
    departingKeys.clear();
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
    // A key already listed is not added twice; a new one goes to the end, which stands for the top
    // of the slot.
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

// Drops references to keys that have been destroyed. Several methods use list entries without a
// null check and rely on this call just before.
void KeySlot::PruneLists() {
    auto dead = [](const Ref<Key>& k) { return !k; };
    keys.erase(std::remove_if(keys.begin(), keys.end(), dead), keys.end());
    selectedKeys.erase(std::remove_if(selectedKeys.begin(), selectedKeys.end(), dead),
                       selectedKeys.end());
}

// Rebuilds the list from the blanks, bottom to top, so that its order matches the seats. A key
// that is not the first child of a blank drops out of the list.
void KeySlot::SortKeyList() {
    ClearKeyList();
    for (auto& blank : keyBlanks) {
        if (!occupied(blank)) continue;
        if (Key* k = blank->child(0).getComponent<Key>()) keys.push_back(k->ref<Key>());
    }
}

// Goes from the top down and takes each key out of both lists before destroying it. Keys in
// departingKeys are not touched.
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
    held = !status;
}

// The caller passes a living key; a null pointer would match a dead reference.
bool KeySlot::InSelection(const Key* key) const {
    return std::any_of(selectedKeys.begin(), selectedKeys.end(),
                       [key](const Ref<Key>& k) { return k.get() == key; });
}

bool KeySlot::IsMoving() const {
    // Lifted keys hover and may still be rising: they wait for the player, not for the slot.
    const InputManager* input = selectedKeys.empty() ? nullptr : InputManager::Existing();
    // The exception for lifted keys holds only while this slot is the player's selection. Once the
    // selection is cleared, the same keys dropping back count as movement and keep the slot busy.
    return WorkOutMoving(input && input->selectedKeySlot.get() == this);
}

// Looks at running routines, then at the tweens of listed keys, then at those of departing keys.
// The routines cover the pauses between two keys setting off, when there may be no tween, and the
// departing keys cover flights that the list no longer shows.
bool KeySlot::WorkOutMoving(bool lifted) const {
    for (const platform::RoutineHandle& h : animations)
        if (h.running()) return true;
    platform::Tweens& tweens = platform::tweens();
    for (const Ref<Key>& k : keys)
        if (const Key* key = k.get();
            key && tweens.isTweening(key->object()) && !(lifted && InSelection(key)))
            return true;
    for (const Ref<Key>& k : departingKeys)
        if (const Key* key = k.get(); key && tweens.isTweening(key->object())) return true;
    return false;
}

// Without a grid there is no retirement to wait for, so only the slot's own state counts.
bool KeySlot::IsAvailable() const {
    if (held || mergeRunning || IsMoving()) return false;
    const Grid* grid = Grid::Existing();
    return !grid || !grid->WaitsForRetirement(*this);
}

// The same test as IsAvailable with the grid handed in; a condition added to one belongs in the
// other as well.
bool KeySlot::IsAvailableOn(const Grid* grid) const {
    if (held || mergeRunning || IsMoving()) return false;
    return !grid || !grid->WaitsForRetirement(*this);
}

void KeySlot::AddDepartingKey(const Ref<Key>& key) {
    departingKeys.push_back(key);
}

// Clears dead references along with the key that landed, so a key destroyed in flight does not
// linger in the list.
void KeySlot::KeyArrived(const Key& key) {
    std::erase_if(departingKeys, [&](const Ref<Key>& k) { return !k || k.get() == &key; });
}

void KeySlot::PruneDepartingKeys() {
    // Called before a new move starts, when every earlier flight has started (the slot was
    // at rest): a key no longer flying has arrived.
    platform::Tweens& tweens = platform::tweens();
    std::erase_if(departingKeys,
                  [&](const Ref<Key>& k) { return !k || !tweens.isTweening(k->object()); });
}

// Finished handles are thrown out on each call, which keeps the list short, and a routine that has
// already ended is not stored.
void KeySlot::AddAnimation(const platform::RoutineHandle& handle) {
    std::erase_if(animations, [](const platform::RoutineHandle& h) { return !h.running(); });
    if (handle.running()) animations.push_back(handle);
}

// Gives -1 when there is no grid.
int KeySlot::BoardIndex() const {
    const Grid* grid = Grid::Existing();
    return grid ? grid->IndexOfKeySlot(*this) : -1;
}

// ---- counts and tests ----

int KeySlot::GetBlankCount() const {
    // Counts by the keys list, not by the blanks' children: 10 blanks with 4 listed keys give 6.
    return static_cast<int>(keyBlanks.size()) - static_cast<int>(keys.size());
}

bool KeySlot::DoIHaveAKey() const {
    return std::any_of(keyBlanks.begin(), keyBlanks.end(), occupied);
}

// A slot without blanks counts as completely full and completely empty at once.
bool KeySlot::SlotCompletelyFull() const {
    return std::all_of(keyBlanks.begin(), keyBlanks.end(), occupied);
}

bool KeySlot::SlotCompletelyEmpty() const {
    return !DoIHaveAKey();
}

// Searches from the bottom up and returns null when no blank is free.
SceneObject* KeySlot::GetFirstKeyBlankTransform() const {
    for (auto& blank : keyBlanks)
        if (blank && !occupied(blank)) return blank.get();
    return nullptr;
}

// Finds the blank that the top key of an arriving run would take. With 5 blanks, the lowest two
// occupied and 3 keys coming, the first free index is 2 and the result is blank 2 + 3 - 1 = 4. A
// fourth key would need index 5, which does not exist, so the result is null.
SceneObject* KeySlot::GetKeyBlankForTransfer(int receivedKeyCount) const {
    for (size_t f = 0; f < keyBlanks.size(); ++f) {
        if (occupied(keyBlanks[f])) continue;
        const long index = static_cast<long>(f) + receivedKeyCount - 1;
        if (index < 0 || index >= static_cast<long>(keyBlanks.size())) return nullptr;
        return keyBlanks[static_cast<size_t>(index)].get();
    }
    return nullptr;
}

// Compares this slot's top key with the bottom key of the other slot's lifted run, by identity of
// the kind. An empty slot gives false, so false does not by itself mean that the kinds differ.
bool KeySlot::DoTheKeysMatch(const KeySlot& selectedKeySlot) const {
    if (keys.empty() || selectedKeySlot.selectedKeys.empty()) return false;
    const Key* mine = keys.back().get();
    const Key* theirs = selectedKeySlot.selectedKeys.back().get();
    return mine && theirs && mine->keyData == theirs->keyData;
}

int KeySlot::KeyIndexOf(const Key& key) const {
    // Falls back to the singleton when the stored generator is not set or is gone.
    if (KeyGenerator* g = _keyGenerator.get()) return g->GetKeyIndex(key);
    return KeyGenerator::I().GetKeyIndex(key);
}

std::vector<int> KeySlot::KeyIndexList() const {
    return KeyIndices();
}

void KeySlot::KeyIndexList(std::vector<int>& out) const {
    out = KeyIndices();
}

// Returns a buffer that the next call overwrites, so the public versions hand out copies. Dead
// keys are skipped, which can make the result shorter than keys.
const std::vector<int>& KeySlot::KeyIndices() const {
    std::vector<int>& out = kindsRead;
    out.clear();
    if (keys.empty()) return out;
    const KeyGenerator* generator = _keyGenerator.get();
    if (!generator) generator = &KeyGenerator::I();
    // A slot holds runs of one kind: a key of the kind below it takes that kind's index.
    const KeyData* below = nullptr;
    // For a slot holding three keys of one kind and one of another on top, the generator is asked
    // twice instead of four times. A key without a kind is looked up each time, because the
    // initial null would otherwise pass for a match and give it index 0.
    int belowIndex = 0;
    for (auto& k : keys)
        if (const Key* key = k.get()) {
            if (const KeyData* data = key->keyData.get(); data != below || !data) {
                below = data;
                belowIndex = generator->GetKeyIndex(*key);
            }
            out.push_back(belowIndex);
        }
    return out;
}

// ---- selection ----

void KeySlot::Select() {
    // Tested before the lift, since a busy or empty slot must not record a Lift action in the
    // model.
    if (!isAvailable || !DoIHaveAKey()) return;
    SetSelectedKeyList();
    GameModel::I().Apply(rules::Action::Lift(BoardIndex()));
}

// Walks down from the top key and stops at the first different kind. Kinds 2, 5, 5 from bottom to
// top give a selection of the two 5s, the top one first. TopOfSelection and the transfers build on
// this order.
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
    GameModel::I().Apply(rules::Action::Drop(BoardIndex()));
    const std::vector<Ref<Key>> dropping = selectedKeys;
    for (size_t i = 0; i < dropping.size(); ++i)
        dropping[i]->UnSelectedAnimation(i + 1 == dropping.size());
    // With the selection empty, IsMoving no longer treats these keys as lifted, so the slot stays
    // busy until they have landed.
    ClearSelectedKeyList();
}

// ---- transfers ----

std::vector<Ref<Key>> KeySlot::TopOfSelection(int count) const {
    // The selection starts with the top key, so the first living entries are the upper part of the
    // run. The result can be shorter than count.
    std::vector<Ref<Key>> out;
    for (auto& k : selectedKeys) {
        if (static_cast<int>(out.size()) >= count) break;
        if (k) out.push_back(k);
    }
    return out;
}

// Drops the part of the run that does not travel. With 5 keys lifted and 3 received, entries 3 and
// 4 go back, which are the two lowest keys, and entry 4 is marked as the last. Positions are
// counted in the selection, so the caller prunes it beforehand.
void KeySlot::UnReceivedKeyAction(int receivedKeyCount, int unReceivedKeyCount,
                                  KeySlot& selectedKeySlot) {
    if (unReceivedKeyCount <= 0) return;
    const std::vector<Ref<Key>> run = selectedKeySlot.selectedKeys;
    for (int i = 0; i < unReceivedKeyCount; ++i) {
        const size_t at = static_cast<size_t>(receivedKeyCount + i);
        if (at >= run.size() || !run[at]) continue;
        run[at]->UnSelectedAnimation(i == unReceivedKeyCount - 1);
    }
}

void KeySlot::GetTheKeys(KeySlot& selectedKeySlot) {
    selectedKeySlot.PruneLists();
    PruneLists();
    if (selectedKeySlot.selectedKeys.empty()) return;  // nothing is picked up: nothing moves
    // The move is decided here, once: the rules say how many keys go, which keys and into
    // which blanks, the selection is over and the outcome is saved. The transfer then plays
    // it key by key; later taps find nothing to re-target.
    int received = 0;
    // Stands in for the lowest blank to fill until the Moved event supplies the rules' own value.
    int place = static_cast<int>(keys.size());
    for (const rules::Event& e :
         GameModel::I()
             .Apply(rules::Action::Move(selectedKeySlot.BoardIndex(), BoardIndex()))
             .events)
        if (e.type == rules::Event::Type::Moved) {
            received = e.count;
            place = e.place;
        }
    const std::vector<Ref<Key>> run = selectedKeySlot.TopOfSelection(received);
    // Brought down to the number of living keys, so that the flights, the blanks and the last-key
    // flag agree.
    received = static_cast<int>(run.size());
    const int unReceived = static_cast<int>(selectedKeySlot.selectedKeys.size()) - received;
    UnReceivedKeyAction(received, unReceived, selectedKeySlot);

    selectedKeySlot.PruneDepartingKeys();
    std::vector<Ref<SceneObject>> blanks;
    // With place 2 and 3 keys received, the keys go to blanks 4, 3 and 2 in that order, so the top
    // key leaves first.
    for (int i = 0; i < received; ++i) {
        // The top key of the run flies to the highest of the blanks it fills.
        const size_t at = static_cast<size_t>(place + received - 1 - i);
        // An out-of-range index still adds an empty entry, because the transfer reads run and
        // blanks by the same index; the empty entry makes it look for a free blank instead.
        blanks.push_back(at < keyBlanks.size() ? keyBlanks[at] : Ref<SceneObject>());
        // Registered before the routine takes the keys out of the source's list, so the source
        // does not appear to be at rest while they fly.
        selectedKeySlot.AddDepartingKey(run[static_cast<size_t>(i)]);
    }
    // From here on a tap finds no lifted run, and the keys that were not received count as moving
    // while they drop back.
    InputManager::I().SetSelectedSlotNull();

    const platform::RoutineHandle flights = platform::startRoutine(
        *this,
        ReceivedKeyTransfer(received, selectedKeySlot.ref<KeySlot>(), run, std::move(blanks)));
    // The same handle goes to both slots, so both remain busy during the pauses between
    // departures.
    AddAnimation(flights);
    selectedKeySlot.AddAnimation(flights);
    // Both slots are moving now, so the board keeps the decided move until it has landed.
    GameSave::SaveAction();
}

// The outcome is already in the model, so this only brings the scene in line with it. Keys leave
// the source one at a time, and the source is checked for completion after each departure. If the
// source no longer exists, this slot takes its place as the one the flight reports to.
platform::Routine KeySlot::ReceivedKeyTransfer(int receivedKeyCount, Ref<KeySlot> selectedKeySlot,
                                               std::vector<Ref<Key>> run,
                                               std::vector<Ref<SceneObject>> blanks) {
    // One key at a time: it leaves the source's lists and joins this slot's as it sets off.
    for (int i = 0; i < receivedKeyCount && i < static_cast<int>(run.size()); ++i) {
        Key* key = run[static_cast<size_t>(i)].get();
        KeySlot* source = selectedKeySlot.get();
        if (!key) continue;
        const bool isLast = i == receivedKeyCount - 1;
        SceneObject* blank = blanks[static_cast<size_t>(i)].get();
        // The planned blank may be missing or taken, in which case the lowest free one is used. A
        // key is left where it is when no blank is free.
        if (!blank || blank->childCount() > 0) blank = GetFirstKeyBlankTransform();
        if (!blank) continue;
        if (source) {
            source->RemoveKeyFromList(*key);
            source->RemoveKeyFromSelectedList(*key);
        }
        AddKeyToList(*key);
        key->SetKeySlot(*this);
        key->GoNewTargetBlank(source ? *source : *this, *blank, isLast);
        if (source) Grid::I().CheckKeySlotCompleted(*source);
        if (!isLast) co_await platform::WaitSeconds{kSlotTransferInterval};
    }
    // The run was added top key first, the reverse of the seat order, so the list is rebuilt from
    // the blanks. This can happen before the last landing because each key is attached to its
    // blank as it sets off.
    SortKeyList();
}

// Feeds the lifted run to the current box. The rules name the locks that take a key, the records
// are updated and saved at once, and a routine then flies the keys. Unlike a move between slots,
// the fed keys leave this slot's lists together, before the first one takes off.
void KeySlot::KeysGoUnlock() {
    PruneLists();
    Grid::I().Model();  // read while the run is still the player's selection
    InputManager::I().SetSelectedSlotNull();
    BoxGenerator& boxes = BoxGenerator::I();
    Box* box = boxes.spawnedBox.get();
    if (!box || selectedKeys.empty()) {
        // No box to feed: the run drops back like any refused move.
        if (!selectedKeys.empty()) {
            BoardCues::OnMoveRefused(object(), object().position());
        }
        UnSelect();
        return;
    }
    // The feed, the box's progress and the money it wins are saved as one.
    platform::SaveTransaction transaction;
    GameModel& model = GameModel::I();
    const rules::Events events = model.Apply(rules::Action::Feed(BoardIndex())).events;

    // Filled in event order; entry i receives entry i of the run.
    std::vector<Ref<BoxLock>> locks;
    for (const rules::Event& e : events)
        if (e.type == rules::Event::Type::LockFilled) {
            // Held by value so that the reference outlives the lock's removal from the box's own
            // list.
            const Ref<BoxLock> lock = box->boxLockList[static_cast<size_t>(e.lock)];
            if (box->isPreDefinedBox) boxes.RemoveLockFromPreDefinedBoxList(e.lock);
            box->RemoveLockFromList(*lock);
            locks.push_back(lock);
        }
    // The sequence moves on only once this box's own records have lost their locks.
    if (model.State().boxes.predefinedBoxIndex > boxes.GetPredefinedBoxIndex())
        boxes.IncreasePreDefinedBoxIndex();
    const int received = static_cast<int>(locks.size());
    if (received == 0) {  // no lock wants this kind: the run drops back
        // The method goes on after the cue: with 0 received the run is empty, so the lines below
        // drop the whole selection and the transfer routine has nothing to fly.
        BoardCues::OnMoveRefused(object(), box->object().position());
    }
    const std::vector<Ref<Key>> run = TopOfSelection(received);
    UnReceivedKeyAction(received, static_cast<int>(selectedKeys.size()) - received, *this);
    PruneDepartingKeys();
    // The keys that did not go stay in the selected list as they drop back, as after a move.
    for (const Ref<Key>& k : run) {
        // Out of the lists at once, so the completion check below sees the slot as it will be; the
        // departing list keeps the slot busy until the keys have settled in their locks.
        RemoveKeyFromList(*k);
        RemoveKeyFromSelectedList(*k);
        AddDepartingKey(k);
    }
    for (const rules::Event& e : events)
        if (e.type == rules::Event::Type::BoxOpened) {
            // The player's now, saved with this feed; its coins fly when the flap has turned.
            auto& currencies = CurrencySystem::CurrencyManager::I();
            if (const CurrencySystem::CurrencySO* dollar = currencies.GetCurrencySO(
                    CurrencySystem::CurrencyType::Soft, CurrencySystem::SoftCurrencyType::Dollar,
                    CurrencySystem::HardCurrencyType::Null))
                currencies.Award(*dollar, e.amount);
        }
    Grid::I().CheckKeySlotCompleted(*this);
    BoardCues::OnFreeBlanksChanged();
    GameSave::SaveAction();

    AddAnimation(platform::startRoutine(
        *this, MatchedKeyTransfer(received, std::move(locks), box->ref<Box>(), run)));
}

// Sends key i to lock i with a pause between departures. The key, the lock and the box are tested
// again at each step because they may disappear during a pause.
platform::Routine KeySlot::MatchedKeyTransfer(int matchedKeyCount,
                                              std::vector<Ref<BoxLock>> matchedLockList,
                                              Ref<Box> spawnedBox, std::vector<Ref<Key>> run) {
    for (int i = 0; i < matchedKeyCount && i < static_cast<int>(run.size()); ++i) {
        Key* key = run[static_cast<size_t>(i)].get();
        BoxLock* lock = matchedLockList[static_cast<size_t>(i)].get();
        const bool isLast = i == matchedKeyCount - 1;
        if (key && lock && spawnedBox) key->GoLock(*this, *lock, isLast);
        if (!isLast) co_await platform::WaitSeconds{kLockTransferInterval};
    }
}

// ---- completion and merging ----

bool KeySlot::IsSlotCompleted() const {
    return rules::IsCompleteRun(KeyIndexList());
}

// Besides answering, it switches the completion circle on or off to match. The result is the slot
// itself or null.
KeySlot* KeySlot::IsSlotCompletedCheck() {
    const bool completed = IsSlotCompleted();
    if (SceneObject* circle = completedCircle.get()) circle->setActive(completed);
    return completed ? this : nullptr;
}

void KeySlot::StartMerge(bool isLastMergedKeySlot) {
    // A second merge press while this slot still merges would fly and pay the same keys twice.
    if (mergeRunning) return;
    // Merged on its own (not through the merge button): the rules decide it now.
    if (mergeResultKind < 0) Grid::I().DecideMerge({ref<KeySlot>()});
    // A negative kind means that the rules decided no merge for this slot, so nothing is lifted or
    // flown.
    if (mergeResultKind < 0) return;
    // Remembered so that Refill can still show the combo if it cuts this merge short.
    mergeShowsCombo = isLastMergedKeySlot;
    AddAnimation(platform::startRoutine(*this, MergeKeyRoutine(isLastMergedKeySlot)));
}

// Called when the merge lands, or by Refill when the landing will not happen. The combo uses the
// count taken when the merge began.
void KeySlot::ShowMergeReward(bool combo) {
    const KeyGenerator& generator = KeyGenerator::I();
    BoardCues::OnMergeReward(feedBackSpawnTr, generator.incMoneyAmount, kMergeRewardDelay);
    if (!combo) return;
    BoardCues::OnCombo(
        mergeComboCount,
        rules::ComboBonus({generator.incMoneyAmount, generator.multiMergeBonusMoneyAmount},
                          mergeComboCount),
        kComboDelay, object().position());
}

platform::Routine KeySlot::MergeKeyRoutine(bool isLastMergedKeySlot) {
    // The merge is decided: it lifts the whole slot whatever the selection was.
    if (InputManager::I().selectedKeySlot.get() != this) SetSelectedKeyList();
    PruneLists();
    // Set before the pause, so the slot stays unavailable and StartMerge turns away a second
    // request during it.
    mergeRunning = true;
    // Taken before the pause, so a later change of the grid's count does not alter this merge's
    // bonus.
    mergeComboCount = Grid::I().lastSavedCompletedKeySlotCount;
    co_await platform::WaitSeconds{mergeWaitTime};
    PruneLists();
    // A copy, because each key removes itself from selectedKeys when its flight ends.
    const std::vector<Ref<Key>> flying = selectedKeys;
    // The keys may have been destroyed during the pause. No flight would then end the merge, so
    // its state is reset here.
    if (flying.empty()) {
        mergeRunning = false;
        mergeResultKind = -1;
        co_return;
    }
    // The selection runs from the top down, so the flight marked as last belongs to the bottom
    // key, onto which the others fly.
    for (size_t i = 0; i < flying.size(); ++i)
        flying[i]->GoLastSelectedKey(i + 1 == flying.size(), isLastMergedKeySlot);
}

// ---- retired keys ----

void KeySlot::DestroyDeletedKeyAndSortList() {
    PruneLists();
    const rules::KeyProgression progression = KeyGenerator::I().DecidedProgression();
    std::vector<Ref<Key>> retired;
    for (auto& k : keys)
        if (rules::IsRetired(KeyIndexOf(*k), progression)) retired.push_back(k);
    if (retired.empty()) return;
    // Any key above a retired one has to come down.
    const Key* lowest = retired.front().get();
    // Worked out before the removal, while the lowest retired key still marks its position. If
    // kind 1 is retired, 1, 1, 4 from the bottom up needs a sort because the 4 would hang above
    // empty blanks; 4, 1, 1 does not.
    const bool needSort = std::any_of(
        std::find_if(keys.begin(), keys.end(),
                     [&](const Ref<Key>& k) { return k.get() == lowest; }),
        keys.end(),
        [&](const Ref<Key>& k) { return k && !rules::IsRetired(KeyIndexOf(*k), progression); });
    for (size_t i = retired.size(); i-- > 0;) {
        Key* k = retired[i].get();
        RemoveKeyFromList(*k);
        RemoveKeyFromSelectedList(*k);
        platform::scenes().destroy(k->object());
    }
    if (needSort) AddAnimation(platform::startRoutine(*this, SortKeySlotAfterDelete()));
}

// Lifts the remaining keys, waits for the lift and seats them again from the lowest blank up,
// keeping their order.
platform::Routine KeySlot::SortKeySlotAfterDelete() {
    PruneLists();
    if (keys.empty()) co_return;
    std::vector<Ref<Key>> local;
    for (auto& k : keys) {
        // Detached first, so that the blanks the keys sat in read as free when the new seats are
        // looked up.
        k->object().setParent(nullptr, true);
        local.push_back(k);
        k->SelectedAnimation();
    }
    const float wait = local.front()->keyData ? local.front()->keyData->selectedAnimTime : 0.f;
    co_await platform::WaitSeconds{wait};
    for (size_t i = 0; i < local.size(); ++i) {
        // The local list was taken before the pause, so a key in it may be gone by now.
        Key* k = local[i].get();
        SceneObject* blank = GetFirstKeyBlankTransform();
        if (!k || !blank) continue;
        // Attaches the key to the blank straight away, so the next turn of the loop finds the next
        // free blank.
        k->GoNewTargetBlank(*this, *blank, i + 1 == local.size());
    }
}

// ---- composition analysis ----

std::vector<int> KeySlot::GetKeysIndexList() const {
    std::vector<int> out;
    for (int index : KeyIndexList())
        if (index > 0) out.push_back(index);
    return out;
}

// True as soon as one key's index is in the given list; an empty slot or an empty list gives
// false.
bool KeySlot::IsHaveMaxThreeTypeKeyIndex(const std::vector<int>& maxThreeTypeKeyIndexList) const {
    for (int index : KeyIndexList())
        if (std::find(maxThreeTypeKeyIndexList.begin(), maxThreeTypeKeyIndexList.end(), index) !=
            maxThreeTypeKeyIndexList.end())
            return true;
    return false;
}

std::vector<int> KeySlot::KeepHalfOfEachNumber(const std::vector<int>& numbers) {
    return rules::KeepHalfOfEachNumber(numbers);
}

std::vector<int> KeySlot::SpawnableKeyIndexList() const {
    return KeepHalfOfEachNumber(GetKeysIndexList());
}

void KeySlot::CheckMaxThreeTypeListAndReturn(const std::vector<int>& maxThreeTypeKeyIndexList) {
    PruneLists();
    // What the slot holds as decided (a merge still flying counts as merged).
    const int index = BoardIndex();
    const rules::Events refilled =
        rules::ShuffleSlot(Grid::I().Model(), index, maxThreeTypeKeyIndexList);
    // A slot the board does not list re-deals what it holds itself.
    Refill(refilled.empty() ? rules::ShuffledContents(KeyIndexList(), maxThreeTypeKeyIndexList,
                                                      static_cast<int>(keyBlanks.size()))
                            : refilled.front().kinds);
}

// Replaces whatever the slot holds with the given kinds, where entry b goes into blank b. The list
// must not be longer than keyBlanks, since the index is not checked. An empty list leaves the slot
// empty.
void KeySlot::Refill(const std::vector<int>& contents) {
    PruneLists();
    Grid& grid = Grid::I();
    // A merge on its way never lands once its keys are gone: what it brings (the kind it
    // unlocks, its money on the balance) shows now.
    if (mergeResultKind >= 0) {
        // Has to run before mergeResultKind is reset below, as that value is what tells an
        // unfinished merge from none.
        KeyGenerator::I().UnlockMergedKind(mergeResultKind);
        ShowMergeReward(mergeShowsCombo);
    }
    // Whatever this slot was doing concerned the keys that are about to go.
    platform::stopAllRoutines(*this);
    // The stopped routine can no longer clear these, and a merge flag left set would keep the slot
    // unavailable.
    mergeRunning = false;
    mergeResultKind = -1;
    InputManager& input = InputManager::I();
    // The lifted run is about to be destroyed, so the next tap must not treat this slot as the
    // source of a move.
    if (input.selectedKeySlot.get() == this) input.SetSelectedSlotNull();

    const size_t n = contents.size();
    // The cue is given the key itself, so it comes before the keys are destroyed.
    for (const Ref<Key>& k : keys)
        if (k) BoardCues::OnKeyCleared(*k);
    DestroyAllKeys();
    KeyGenerator& generator = KeyGenerator::I();
    for (size_t b = 0; b < n; ++b)
        if (SceneObject* blank = keyBlanks[b].get())
            generator.SpawnDefaultKeyForGetKeyButton(*this, contents[b], *blank, b + 1 == n);
    // The new contents may complete a run or break one up, so the grid looks at the slots again
    // once the new keys have been requested.
    grid.CheckAllKeySlotCompleteConditionAfterTransfer();
}
