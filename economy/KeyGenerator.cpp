#include "economy/KeyGenerator.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "board/BoardCues.h"
#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "economy/CurrencyManager.h"
#include "economy/EconomyCues.h"
#include "foundation/Keys.h"
#include "foundation/ProgressEvents.h"
#include "foundation/SaveManager.h"
#include "model/GameModel.h"
#include "model/GameSave.h"
#include "model/KeySlotData.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "rules/Deal.h"
#include "rules/Merge.h"
#include "rules/Shuffle.h"

using Kestrune::SaveManager::Keys;
using Kestrune::SaveManager::SaveManager;
using platform::Ref;
using platform::SceneObject;

// ---- lifecycle ----

void KeyGenerator::awake() {
    if (Grid* grid = Grid::Existing()) _grid = grid->ref<Grid>();
    LoadUnlockedKeyNumber();
    // A damaged unlocked number is put back from the saved board once the grid has read it;
    // the lowest dealt kind is judged against the repaired number, not the damaged one.
    if (!unlockedNumberDamaged) LoadMinSpawnableKeyNumber();
    PutTermsInState();
    PutProgressionInState();
}

void KeyGenerator::PutProgressionInState() {
    GameModel& owner = GameModel::I();
    owner.Edit().progression = {unlockedKeyNumber, minSpawnableKeyIndex,
                                static_cast<int>(allKeyDataList.size())};
    owner.ProgressionLoaded();
}

void KeyGenerator::PutTermsInState() const {
    rules::Terms& terms = GameModel::I().Edit().terms;
    terms.payouts = {incMoneyAmount, multiMergeBonusMoneyAmount};
    terms.getKeyPrice = getKeyPrice;
    terms.keyNumbers.clear();
    for (const KeyDataRef& data : allKeyDataList)
        terms.keyNumbers.push_back(data ? data->keyNumber : 0);
}

void KeyGenerator::start() {
    if (!_grid)
        if (Grid* grid = Grid::Existing()) _grid = grid->ref<Grid>();
    if (unlockedNumberDamaged) {
        RepairUnlockedKeyNumberFromBoard();
        PutProgressionInState();
    }
}

void KeyGenerator::RepairUnlockedKeyNumberFromBoard() {
    unlockedNumberDamaged = false;
    int highestBoardKind = -1;
    if (const Grid* grid = _grid.get())
        for (const KeySlotData& record : grid->keySlotDataList)
            if (record.isUnlocked)
                for (int kind : record.keySlotKeyDataIndexList)
                    highestBoardKind = std::max(highestBoardKind, kind);
    const int kinds = static_cast<int>(allKeyDataList.size());
    const int repaired = rules::UnlockedKeyNumberForBoard(
        unlockedKeyNumber, std::min(highestBoardKind, kinds - 1), kinds);
    if (repaired != unlockedKeyNumber || unlockedNumberUnreadable) {
        SaveManager::WarnRepaired(
            Keys::UNLOCKED_KEY_NUMBER,
            unlockedNumberUnreadable ? std::string("no readable count")
                                     : std::to_string(unlockedKeyNumber),
            "the saved board's highest kind is " + std::to_string(highestBoardKind),
            std::to_string(repaired));
        unlockedKeyNumber = repaired;
    }
    unlockedNumberUnreadable = false;
    LoadMinSpawnableKeyNumber();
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

// ---- saved counters ----

void KeyGenerator::LoadUnlockedKeyNumber() {
    // A saved value that is not a number (the store warns) counts as damaged and is put back
    // from the saved board.
    platform::SaveStore& store = platform::saveStore();
    const bool saved = store.keyExists(Keys::UNLOCKED_KEY_NUMBER);
    const std::optional<int> loaded =
        saved ? store.loadReadableInt(Keys::UNLOCKED_KEY_NUMBER) : std::nullopt;
    unlockedNumberUnreadable = saved && !loaded;
    unlockedNumberDamaged = unlockedNumberUnreadable;
    unlockedKeyNumber = loaded.value_or(defaultUnlockedItemCount);
    const int kinds = static_cast<int>(allKeyDataList.size());
    // Progress only grows from the fresh game's count, and cannot pass the catalogue's end.
    if (unlockedKeyNumber < defaultUnlockedItemCount) {
        SaveManager::WarnRepaired(
            Keys::UNLOCKED_KEY_NUMBER, std::to_string(unlockedKeyNumber),
            "below the fresh game's " + std::to_string(defaultUnlockedItemCount),
            std::to_string(defaultUnlockedItemCount));
        unlockedKeyNumber = defaultUnlockedItemCount;
        unlockedNumberDamaged = true;
    }
    if (kinds > 0 && unlockedKeyNumber > kinds) {
        SaveManager::WarnRepaired(Keys::UNLOCKED_KEY_NUMBER, std::to_string(unlockedKeyNumber),
                                  "beyond the catalogue of " + std::to_string(kinds) + " kinds",
                                  std::to_string(kinds));
        unlockedKeyNumber = kinds;
        unlockedNumberDamaged = true;
    }
}

void KeyGenerator::SaveUnlockedKeyNumber() {
    // Writes the decided count, not the live field: a save made while a merge is in flight must
    // already hold the unlock that merge will bring.
    GameSave::WriteInt(Keys::UNLOCKED_KEY_NUMBER, DecidedProgression().unlockedKeyNumber);
}

void KeyGenerator::LoadMinSpawnableKeyNumber() {
    if (!platform::saveStore().keyExists(Keys::MIN_SPAWNABLE_KEY_NUMBER)) return;
    const int loaded = SaveManager::LoadValue<int>(Keys::MIN_SPAWNABLE_KEY_NUMBER, 0);
    // Some unlocked kind must stay dealable, or no box lock can ever be fed again: the lowest
    // dealt kind lies below the unlocked count (and inside the catalogue). One that does not is
    // put back where the rules would have it for that count: the designer's start, raised by one
    // at every unlock from the twelfth on.
    const int kinds = static_cast<int>(allKeyDataList.size());
    if (rules::LowestDealtKindFits({unlockedKeyNumber, loaded, kinds})) {
        minSpawnableKeyIndex = loaded;
        return;
    }
    const int byRule = rules::LowestDealtKindByRule(minSpawnableKeyIndex, unlockedKeyNumber, kinds);
    SaveManager::WarnRepaired(
        Keys::MIN_SPAWNABLE_KEY_NUMBER, std::to_string(loaded),
        loaded < 0 ? std::string("below 0")
                   : "not below the " + std::to_string(unlockedKeyNumber) + " unlocked kinds",
        std::to_string(byRule));
    minSpawnableKeyIndex = byRule;
}

void KeyGenerator::SaveMinSpawnableKeyNumber() {
    GameSave::WriteInt(Keys::MIN_SPAWNABLE_KEY_NUMBER, DecidedProgression().minSpawnableKeyIndex);
}

void KeyGenerator::IncreaseAndSaveUnlockedKeyNumber(const rules::KeyProgression& unlocked) {
    unlockedKeyNumber = unlocked.unlockedKeyNumber;
    // A merge's unlock is decided (and saved) before its keys land, so the state holds it
    // already; one no merge decided is taken in as it shows, never left behind.
    if (unlocked.unlockedKeyNumber > DecidedProgression().unlockedKeyNumber)
        DecideProgression(unlocked);
    SaveUnlockedKeyNumber();
    ProgressEvents::OnKindUnlocked(unlockedKeyNumber);
    CheckMinSpawnableKeyNumber(unlocked);
}

void KeyGenerator::CheckMinSpawnableKeyNumber(const rules::KeyProgression& unlocked) {
    if (unlocked.minSpawnableKeyIndex == minSpawnableKeyIndex) return;
    minSpawnableKeyIndex = unlocked.minSpawnableKeyIndex;
    SaveMinSpawnableKeyNumber();
}

rules::KeyProgression KeyGenerator::DecidedProgression() const {
    if (const GameModel* owner = GameModel::Existing(); owner && owner->HoldsProgression())
        return owner->State().progression;
    return {unlockedKeyNumber, minSpawnableKeyIndex, static_cast<int>(allKeyDataList.size())};
}

void KeyGenerator::DecideProgression(const rules::KeyProgression& progression) {
    GameModel& owner = GameModel::I();
    owner.Edit().progression = progression;
    owner.ProgressionLoaded();
}

// ---- kinds ----

int KeyGenerator::GetKeyIndex(const Key& key) const {
    // A key without data or of a kind not in the catalogue reads as 0, the same as the lowest
    // kind. Use CatalogueIndexOf where the difference matters; it returns -1.
    return std::max(0, CatalogueIndexOf(key.keyData.get()));
}

int KeyGenerator::CatalogueIndexOf(const KeyData* data) const {
    if (!data) return -1;
    // A small cache spares the search of the catalogue. The multiplication spreads the pointer's
    // bits, the top eight give a number from 0 to 255, and the modulo fits it to the table. Two
    // kinds that share an entry overwrite each other, which costs a new search but never a wrong
    // index, because the entry is compared with the pointer and with the catalogue before use.
    const std::uint64_t bits = reinterpret_cast<std::uintptr_t>(data);
    KnownIndex& known = knownIndices[static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 56) %
                                     knownIndices.size()];
    // A kind found where it was learnt is still there unless the catalogue was replaced.
    if (known.data == data && static_cast<size_t>(known.index) < allKeyDataList.size() &&
        allKeyDataList[static_cast<size_t>(known.index)].get() == data)
        return known.index;
    for (size_t i = 0; i < allKeyDataList.size(); ++i)
        if (allKeyDataList[i].get() == data) {
            known = {data, static_cast<int>(i)};
            return known.index;
        }
    // Misses are not cached, so a kind added to the catalogue later is found.
    return -1;
}

KeyDataRef KeyGenerator::KeyDataAt(int keyIndex) const {
    // The one case that returns null; an index out of range is clamped instead, so callers need to
    // check only for null.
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
    // Without atPosition the position argument is ignored and the copy is placed by its parent
    // alone, as for keys restored from a save.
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
    // The place in the list is the blank's index in the slot, so the saved order decides where
    // each key sits.
    for (size_t p = 0; p < itemIndexList.size(); ++p)
        SpawnDefaultKeyByLoadedData(keySlot, itemIndexList[p], static_cast<int>(p));
}

void KeyGenerator::SpawnDefaultKeyByLoadedData(KeySlot& keySlot, int keyIndex, int blankCount) {
    // Checked before the key is made, so a list longer than the slot loses its surplus keys and
    // the rest still load.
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
    // No flight to a blank follows, unlike a dealt key: this one is made directly under its own.
    key->SetKeyData(data, keySlot);
}

void KeyGenerator::SpawnDefaultKeyForGetKeyButton(KeySlot& keySlot, int keyIndex,
                                                  SceneObject& parent, bool isLast) {
    KeyDataRef data = KeyDataAt(keyIndex);
    if (!data) return;
    const SceneObject* spawn = keySpawnTransform.get();
    // Without a spawn point the key starts at its target blank.
    Key* key = MakeKey(parent, spawn ? spawn->position() : parent.position(), true);
    if (!key) return;
    key->SetKeyData(data, keySlot);
    key->GoNewTargetBlank(keySlot, parent, isLast);
}

void KeyGenerator::SpawnDefaultKeyForMerge(KeySlot& keySlot, int nextKeyIndex,
                                           glm::vec3 spawnPosition, SceneObject& parent) {
    // Has to come before the clamp: an empty catalogue would make its upper bound -1, below the
    // lower one, which std::clamp does not allow.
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
    // Passes the clamped kind: with 20 kinds, a merge asking for index 20 makes and reports 19.
    UnlockMergedKind(kind);
}

void KeyGenerator::UnlockMergedKind(int mergedKind) {
    if (allKeyDataList.empty()) return;
    const int kind = std::clamp(mergedKind, 0, static_cast<int>(allKeyDataList.size()) - 1);
    rules::KeyProgression live{unlockedKeyNumber, minSpawnableKeyIndex,
                               static_cast<int>(allKeyDataList.size())};
    // The unlock rule decides both counters; they are applied to the live ones as it says.
    if (rules::Unlock(live, kind).empty()) return;
    IncreaseAndSaveUnlockedKeyNumber(live);
    EconomyCues::OnNewKind(allKeyDataList[static_cast<size_t>(kind)]);
}

// ---- get-key button ----

void KeyGenerator::GenerateKeyByButton() {
    // Drop the selection first: a slot picked up is no place to deal into.
    InputManager& input = InputManager::I();
    if (KeySlot* selected = input.selectedKeySlot.get()) {
        selected->UnSelect();
        input.SetSelectedSlotNull();
    }
    Grid* grid = _grid.get();
    if (!grid) grid = Grid::Existing();
    if (!grid) return;

    // Slots whose keys are still moving are left out: keys dealt into them now would land in
    // blanks their own flights are about to use.
    std::vector<int> open;
    for (const Ref<KeySlot>& s : grid->KeySlotWithBlank())
        if (s && s->IsAvailable()) open.push_back(grid->IndexOfKeySlot(*s));

    // The price (15), or nothing when the balance cannot pay it; a free press still makes its
    // zero decrease, so the balance is saved and announced. A press that can deal nothing (no
    // open slot to deal into, or no kind the box allows) is not charged at all: the player
    // never pays for an empty hand.
    auto& currencies = CurrencySystem::CurrencyManager::I();
    const CurrencySystem::CurrencySO* dollar = currencies.GetCurrencySO(
        CurrencySystem::CurrencyType::Soft, CurrencySystem::SoftCurrencyType::Dollar,
        CurrencySystem::HardCurrencyType::Null);
    if (!dollar)
        platform::logError("KeyGenerator: no Dollar currency is registered; the press is free");
    // Without one the state's wallet stays empty, and the rules let an empty wallet deal free.
    GameModel& model = GameModel::I();
    const int maxLock = model.State().HighestLockNumber();
    const rules::KeyProgression progression = model.State().progression;
    WarnDealBeyondCatalogue(progression, maxLock);

    platform::SaveTransaction transaction;
    platform::Random& random = platform::random();
    const rules::Events events =
        model
            .Apply(rules::Action::Deal(
                open, [&random](int low, int high) { return random.range(low, high); }))
            .events;
    // The pool the press drew from, less a kind for every slot it dealt into.
    spawnableKeyDataIndexList = rules::DealPool(progression, maxLock);
    for (const rules::Event& e : events)
        if (e.type == rules::Event::Type::Dealt)
            if (auto it = std::find(spawnableKeyDataIndexList.begin(),
                                    spawnableKeyDataIndexList.end(), e.kind);
                it != spawnableKeyDataIndexList.end())
                spawnableKeyDataIndexList.erase(it);
    for (const rules::Event& e : events) {
        if (e.type == rules::Event::Type::Paid) {
            if (dollar) currencies.DecreaseAmount(*dollar, -e.amount);
            continue;
        }
        if (e.type != rules::Event::Type::Dealt) continue;
        KeySlot* slot = grid->allKeySlotList[static_cast<size_t>(e.slot)].get();
        for (int k = 0; k < e.count; ++k) {
            const size_t at = static_cast<size_t>(e.place + k);
            SceneObject* blank = at < slot->keyBlanks.size() ? slot->keyBlanks[at].get() : nullptr;
            if (!blank) break;
            SpawnDefaultKeyForGetKeyButton(*slot, e.kind, *blank, k == e.count - 1);
        }
        grid->CheckKeySlotCompleted(*slot);
    }
    GameSave::SaveAction();

    BoardCues::OnFreeBlanksChanged();
}

int KeyGenerator::GetSpawnableKeyCount(const KeySlot& keySlot) const {
    // Draws from the shared random source, so two calls for the same slot may differ; keep the
    // result instead of asking again.
    platform::Random& random = platform::random();
    return rules::DealCount(keySlot.GetBlankCount(),
                            [&random](int low, int high) { return random.range(low, high); });
}

void KeyGenerator::ClearSpawnableKeyDataIndexList() {
    spawnableKeyDataIndexList.clear();
}

void KeyGenerator::SetSpawnableKeyDataIndexList() {
    ClearSpawnableKeyDataIndexList();
    // As a press deals: from the state's box and progression.
    const rules::GameState& state = GameModel::I().State();
    spawnableKeyDataIndexList = rules::DealPool(state.progression, state.HighestLockNumber());
    WarnDealBeyondCatalogue(state.progression, state.HighestLockNumber());
}

void KeyGenerator::WarnDealBeyondCatalogue(const rules::KeyProgression& progression,
                                           int maxLock) const {
    if (const int beyond = rules::DealPoolBeyondCatalogue(progression, maxLock); beyond > 0)
        platform::logWarning("KeyGenerator: " + std::to_string(beyond) +
                             " dealable kind(s) lie beyond the key catalogue and were left out");
}

// ---- shuffle button ----

void KeyGenerator::StartShuffle() {
    platform::SaveTransaction transaction;
    SetMaxTwoKeyDataIndexList();
    Grid* grid = _grid.get();
    if (!grid) grid = Grid::Existing();
    if (grid) {
        // Decided for every slot at once; each slot then plays its new contents.
        const std::vector<Ref<KeySlot>> slots = grid->allKeySlotList;
        for (const rules::Event& e : GameModel::I().Apply(rules::Action::Shuffle()).events)
            if (e.type == rules::Event::Type::Refilled && e.slot < static_cast<int>(slots.size()))
                if (KeySlot* slot = slots[static_cast<size_t>(e.slot)].get()) slot->Refill(e.kinds);
    }
    GameSave::SaveAction();
    BoardCues::OnFreeBlanksChanged();
}

void KeyGenerator::SetMaxTwoKeyDataIndexList() {
    // Emptied first, so that without a grid the list ends up empty and does not keep the kinds of
    // an earlier shuffle.
    maxKeyIndexList.clear();
    Grid* grid = _grid.get();
    if (!grid) grid = Grid::Existing();
    if (grid) maxKeyIndexList = rules::ShuffleKinds(grid->Model());
    for (int v : maxKeyIndexList) platform::log("Max key list: : " + std::to_string(v));
}
