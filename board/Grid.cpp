/*
 * Keeps the scene's key slots, their saved records and the rules' board in step, with a slot's
 * position in allKeySlotList as the common index for all three. Loading takes two steps: awake
 * lays the saved records over the designer's, then start checks them, deals the keys and fills in
 * the rules' state from what the slots hold. After that a merge is decided by the rules and saved
 * first, and the slots animate towards a result that already stands. Keys of a retired kind are
 * taken off separately, at once from slots at rest and by retrying each frame for the busy ones.
 */
#include "board/Grid.h"

#include <algorithm>

#include "board/BoardCues.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/CurrencyManager.h"
#include "economy/KeyGenerator.h"
#include "foundation/Keys.h"
#include "model/GameModel.h"
#include "model/GameSave.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "rules/Merge.h"

using Kestrune::SaveManager::Keys;
using platform::Ref;

namespace {

// The key carries the slot's position in allKeySlotList, so reordering that list would hand saved
// records to other slots.
std::string slotKey(size_t index) {
    return Keys::KEY_SLOT_DATA + std::to_string(index);
}

}  // namespace

// ---- lifecycle ----

void Grid::awake() {
    // Clears what an earlier session knew of the store, so the first change-only write under each
    // key compares with what is really stored.
    GameSave::Forget();
    _keyGenerator = KeyGenerator::I().ref<KeyGenerator>();
    // Must come before the load, which writes to keySlotDataList[i] for each slot without checking
    // that list's size.
    MatchRecordsToBoard();
    LoadKeySlotData();
}

void Grid::start() {
    // The board as saved (once checked) is the state's: the slots are built from it.
    GameModel& owner = GameModel::I();
    rules::Board& board = owner.Edit().board;
    // Each slot starts from the default state; only those handled in the loop below get an
    // unlocked flag and kinds.
    board.slots.assign(allKeySlotList.size(), rules::Slot{});
    if (!allKeySlotList.empty() && allKeySlotList.front())
        board.capacity = static_cast<int>(allKeySlotList.front()->keyBlanks.size());
    std::vector<int>& prices = owner.Edit().terms.slotPrices;
    // -1 stays for a slot that has no lock object, so the list still lines up with the slots by
    // index.
    prices.assign(allKeySlotList.size(), -1);
    for (size_t i = 0; i < keySlotDataList.size() && i < allKeySlotList.size(); ++i) {
        KeySlot* slot = allKeySlotList[i].get();
        if (!slot) continue;
        if (const KeySlotLock* lock = slot->lockObject.get()) prices[i] = lock->unlockPrice;
        KeySlotData& record = keySlotDataList[i];
        slot->isUnlocked = record.isUnlocked;
        board.slots[i].unlocked = record.isUnlocked;
        if (slot->isUnlocked) {
            // The cleaned list replaces the loaded one in the record, so the record and the keys
            // dealt from it agree.
            record.keySlotKeyDataIndexList =
                ValidKeyIndices(record.keySlotKeyDataIndexList, static_cast<int>(i),
                                static_cast<int>(slot->keyBlanks.size()));
            // The kinds are read back from the slot after dealing, so the rules start from the
            // keys the scene really has. Without a generator both stay empty.
            if (KeyGenerator* generator = _keyGenerator.get()) {
                generator->GenerateKeysByLoadedData(*slot, record.keySlotKeyDataIndexList);
                board.slots[i].kinds = slot->KeyIndexList();
            }
        } else if (KeySlotLock* lock = slot->lockObject.get()) {
            lock->SetKeySlotUnlockWithoutAnimation(false);
        }
    }
    // These calls need the finished loop: the price goes to the first slot still locked, and
    // completion is judged on the keys just dealt.
    owner.BoardLoaded();
    SetFirstLockedKeySlotPrice();
    CheckAllKeySlotCompleteConditionAfterTransfer();
    // The loaded board decides the get-key and shuffle buttons from the first frame: a board
    // saved with no free places shows SHUFFLE, not a GET KEYS that would deal nothing.
    BoardCues::OnFreeBlanksChanged();
}

// The flag is ignored: the board is written whether the call reports a pause or its end.
void Grid::onApplicationPause(bool /*paused*/) {
    SaveKeySlotData();
}

void Grid::onApplicationQuit() {
    SaveKeySlotData();
}

void Grid::update() {
    // Retries the clean-up for slots that were busy; with nothing pending a frame costs one flag
    // test.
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

// Overlays the store on the designer's records. A slot with no saved entry, or an unreadable one,
// keeps its designed state, and the loop goes on to the next, so one bad record doesn't cost the
// others.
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
            // Converted into a local first, so an exception halfway leaves the slot's existing
            // record whole.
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

// Keeps the order of the saved indices and drops those outside the catalogue before trimming to
// the blanks, so bad entries take no room. With 10 kinds and 2 blanks, {2, 12, -1, 4, 5} becomes
// {2, 4, 5} and then {2, 4}. Without a generator the catalogue counts as empty and everything is
// dropped.
std::vector<int> Grid::ValidKeyIndices(const std::vector<int>& saved, int slotIndex,
                                       int blankCount) const {
    const int catalogueSize =
        _keyGenerator ? static_cast<int>(_keyGenerator->allKeyDataList.size()) : 0;
    std::vector<int> valid;
    // Counts each bad index, while the log text stops at five: seven bad ones give five numbers
    // and an ellipsis.
    int dropped = 0;
    std::string droppedText;  // the first few, as found
    for (int index : saved) {
        if (index >= 0 && index < catalogueSize) {
            valid.push_back(index);
        } else if (++dropped <= 5) {
            droppedText += (droppedText.empty() ? "" : ", ") + std::to_string(index);
        }
    }
    const std::string key = slotKey(static_cast<size_t>(slotIndex));
    if (dropped > 0)
        platform::logWarning("Grid: saved " + key + " (slot " + std::to_string(slotIndex) +
                             ") had " + std::to_string(dropped) +
                             " key(s) outside the key catalogue of " +
                             std::to_string(catalogueSize) + " kinds (" + droppedText +
                             (dropped > 5 ? ", ..." : "") + "); they were dropped");
    if (static_cast<int>(valid.size()) > blankCount) {
        platform::logWarning("Grid: saved " + key + " (slot " + std::to_string(slotIndex) +
                             ") had " + std::to_string(valid.size()) + " keys for " +
                             std::to_string(blankCount) + " blanks; the top ones were dropped");
        // Cuts from the back, where the top keys are. The max keeps a negative count from turning
        // into a huge size.
        valid.resize(static_cast<size_t>(std::max(blankCount, 0)));
    }
    return valid;
}

void Grid::SaveKeySlotData() {
    // Does nothing when no GameModel exists. The records in keySlotDataList serve loading and
    // aren't what is written here.
    if (GameModel* owner = GameModel::Existing()) owner->SaveBoard();
}

// ---- completion and merging ----

void Grid::AddKeySlotToCompletedKeySlotList(KeySlot& keySlot) {
    // A slot already listed keeps its place, so repeated checks neither duplicate it nor change
    // the completion order.
    for (auto& s : completedKeySlotList)
        if (s.get() == &keySlot) return;
    completedKeySlotList.push_back(keySlot.ref<KeySlot>());
}

// Also sweeps out references whose slot is gone. A slot that isn't listed is no error.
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

// Goes in board order, so slots found complete on loading are listed in that order.
void Grid::CheckAllKeySlotCompleteConditionAfterTransfer() {
    for (auto& s : allKeySlotList)
        if (KeySlot* slot = s.get()) CheckKeySlotCompleted(*slot);
}

void Grid::SetLastSavedCompletedKeySlotCount(int completedKeySlotListCount) {
    lastSavedCompletedKeySlotCount = completedKeySlotListCount;
}

void Grid::StartMergeForAllCompletedKeySlot() {
    // Slots still merging from an earlier press are left to finish that merge.
    // So are slots whose keys are still dropping: a later press takes them.
    const InputManager* selection = InputManager::Existing();
    // A separate list, so the steps below don't depend on completedKeySlotList staying as it is
    // while merges start.
    std::vector<Ref<KeySlot>> toMerge;
    for (auto& s : completedKeySlotList)
        if (s && !s->IsMerging() &&
            (s->IsAvailable() || (selection && selection->selectedKeySlot.get() == s.get())))
            toMerge.push_back(s);
    if (toMerge.empty()) return;
    InputManager& input = InputManager::I();
    input.UnselectUncompletedKeySlot();
    SetLastSavedCompletedKeySlotCount(static_cast<int>(toMerge.size()));
    // Has to precede StartMerge: it gives each slot the kind its merge results in.
    DecideMerge(toMerge);
    const size_t n = toMerge.size();
    // The flag is true just for the last slot of a merge of several: three slots get false, false,
    // true, and a single slot gets false.
    for (size_t i = 0; i < n; ++i)
        if (KeySlot* slot = toMerge[i].get()) slot->StartMerge(i + 1 == n && n > 1);
    // A picked-up slot may be among those merged, so the selection must not outlive the merge's
    // start.
    input.selectedKeySlot = nullptr;
}

// ---- retired keys ----

std::vector<Ref<KeySlot>> Grid::GetTheSlotsContainingDeletedKey() const {
    std::vector<Ref<KeySlot>> out;
    for (auto& s : allKeySlotList)
        if (s && HoldsRetiredKeys(*s)) out.push_back(s);
    return out;
}

bool Grid::IsBusy(const KeySlot& keySlot) const {
    const InputManager* input = InputManager::Existing();
    return keySlot.IsMoving() || keySlot.IsMerging() ||
           (input && input->selectedKeySlot.get() == &keySlot);
}

// With no retired keys left on show, retirementDecided falls and WaitsForRetirement stops holding
// slots back.
void Grid::CheckDestroyDeletedKeys() {
    selectedKeySlots.clear();
    selectedKeySlots = GetTheSlotsContainingDeletedKey();
    if (selectedKeySlots.empty()) {
        retirementDecided = false;
        return;
    }
    platform::log("TEST GRIDDE");
    RemoveRetiredKeysFromRestingSlots();
}

void Grid::RemoveRetiredKeysFromRestingSlots() {
    // A slot whose keys are moving or picked up is left until it is at rest again: removing
    // keys under a running flight would leave that flight without the landing that frees it.
    retirementPending = false;
    // Collected afresh on each call, since slots may have changed since the last try. With two
    // such slots and one moving, the resting one is cleared now and the other keeps the retry
    // pending.
    for (auto& s : GetTheSlotsContainingDeletedKey()) {
        KeySlot* slot = s.get();
        if (IsBusy(*slot)) {
            retirementPending = true;
            continue;
        }
        slot->DestroyDeletedKeyAndSortList();
    }
    if (!retirementPending) retirementDecided = false;
}

// ---- board-wide queries ----

KeySlot* Grid::GetFirstLockedKeySlot() const {
    // Null when every slot is unlocked.
    for (auto& s : allKeySlotList)
        if (s && !s->isUnlocked) return s.get();
    return nullptr;
}

// Depends on the isUnlocked flags, so it has to run after they are settled.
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

// Blanks of locked slots don't count as free places.
int Grid::GetTotalEmptyKeyBlankCount() const {
    int total = 0;
    for (auto& s : allKeySlotList)
        if (s && s->isUnlocked) total += s->GetBlankCount();
    return total;
}

// Unlike the blank count, this takes in locked slots too, and counts the keys in the scene, not
// those the rules hold.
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

// Tests the keys still in the slot against the decided progression, which can be ahead of the
// scene. A lowest kind of 0 means nothing is retired, so the keys needn't be looked at.
bool Grid::HoldsRetiredKeys(const KeySlot& keySlot) const {
    const KeyGenerator* generator = _keyGenerator.get();
    if (!generator) return false;
    const rules::KeyProgression progression = generator->DecidedProgression();
    if (progression.minSpawnableKeyIndex <= 0) return false;
    return std::any_of(keySlot.keys.begin(), keySlot.keys.end(), [&](const Ref<Key>& k) {
        return k && rules::IsRetired(generator->GetKeyIndex(*k), progression);
    });
}

rules::Board& Grid::Model() {
    return GameModel::I().Edit().board;
}

void Grid::DecideMerge(const std::vector<Ref<KeySlot>>& slots) {
    std::vector<int> indices;
    for (const Ref<KeySlot>& s : slots)
        if (s) indices.push_back(IndexOfKeySlot(*s));
    if (indices.empty()) return;
    // Opened before the rules act, so the award and the saved board belong to one transaction. An
    // empty list has already returned and writes nothing.
    platform::SaveTransaction transaction;
    bool retired = false;
    float won = 0.f;
    for (const rules::Event& e : GameModel::I().Apply(rules::Action::Merge(indices)).events) {
        if (e.type == rules::Event::Type::Merged)
            if (KeySlot* slot = allKeySlotList[static_cast<size_t>(e.slot)].get())
                slot->SetMergeResultKind(e.kind);
        // Payments are summed and awarded once: events of 10 and 15 make a single award of 25.
        if (e.type == rules::Event::Type::Paid) won += e.amount;
        retired = retired || e.type == rules::Event::Type::KeysRetired;
    }
    auto& currencies = CurrencySystem::CurrencyManager::I();
    if (const CurrencySystem::CurrencySO* dollar = currencies.GetCurrencySO(
            CurrencySystem::CurrencyType::Soft, CurrencySystem::SoftCurrencyType::Dollar,
            CurrencySystem::HardCurrencyType::Null))
        currencies.Award(*dollar, won);
    // Only ever raised here; the clean-up lowers it once no slot is left waiting.
    if (retired) retirementDecided = true;
    // Comes after the award, so the balances saved include the money won.
    GameSave::SaveAction();
}

// Compares addresses, not contents, as two slots may hold the same keys.
int Grid::IndexOfKeySlot(const KeySlot& keySlot) const {
    for (size_t i = 0; i < allKeySlotList.size(); ++i)
        if (allKeySlotList[i].get() == &keySlot) return static_cast<int>(i);
    return -1;
}
