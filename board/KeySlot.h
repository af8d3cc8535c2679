#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "board/IInteractable.h"
#include "board/KeyData.h"
#include "board/Triggerable.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {
class SceneObject;
}  // namespace platform

class Key;
class KeySlot;
class KeySlotLock;
class KeyGenerator;
class Grid;
class Box;
class BoxLock;

// Reads as whether a slot takes taps. It is not kept by hand: it follows from what of the
// slot is moving (see KeySlot::IsAvailable). Assigning false holds the slot out of play and
// true gives it back (IsAvailableToggle). A copied slot reads its own state once bound.
class SlotAvailability {
  public:
    explicit SlotAvailability(KeySlot* slot = nullptr) : slot_(slot) {}
    SlotAvailability(const SlotAvailability&) : slot_(nullptr) {}
    SlotAvailability& operator=(const SlotAvailability&) { return *this; }
    SlotAvailability& operator=(bool available);
    operator bool() const;  // NOLINT(google-explicit-constructor): reads like the flag it was
    void Bind(KeySlot* slot) { slot_ = slot; }

  private:
    KeySlot* slot_;
};

// One cell of the board: a row of key blanks filled from the bottom, its keys, the run the
// player has picked up, and whether it is bought and free to be tapped.
class KeySlot : public platform::Cloneable<KeySlot, Triggerable>, public IInteractable {
  public:
    static constexpr int kCompletedKeyCount = 10;
    static constexpr float kSlotTransferInterval = 0.015f;
    static constexpr float kLockTransferInterval = 0.05f;

    bool isUnlocked = false;
    SlotAvailability isAvailable{this};
    std::vector<platform::Ref<platform::SceneObject>> keyBlanks;  // index 0 at the bottom
    std::vector<platform::Ref<Key>> keys;                         // bottom first
    std::vector<platform::Ref<Key>> selectedKeys;                 // top first
    platform::Ref<platform::SceneObject> completedCircle;
    platform::Ref<KeySlotLock> lockObject;
    platform::Ref<platform::SceneObject> feedBackSpawnTr;
    float mergeWaitTime = 0.f;
    platform::Ref<KeyGenerator> _keyGenerator;

    // Lifecycle.
    void awake() override;
    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;

    // Bookkeeping.
    void AddKeyToList(Key& key);
    void RemoveKeyFromList(Key& key);
    void DestroyAllKeys();
    // Holds the slot out of play (false) or gives it back (true); its own animations still
    // decide while it is not held.
    void IsAvailableToggle(bool status);
    // Takes taps: not held, not merging, nothing of it moving, no retired key waiting on it.
    bool IsAvailable() const;
    // The same, on the grid the caller already holds (the board is read slot by slot).
    bool IsAvailableOn(const Grid* grid) const;
    // A transfer, drop, flight, re-seat or deal of this slot's keys is still running. Asked
    // many times a frame; worked out again only once the slot, the tweens, the routines, the
    // keys in the scene or whether its run is the lifted one changed.
    bool IsMoving() const;

    // Counts and tests.
    int GetBlankCount() const;
    bool SlotCompletelyFull() const;
    bool SlotCompletelyEmpty() const;
    platform::SceneObject* GetFirstKeyBlankTransform() const;
    bool DoTheKeysMatch(const KeySlot& selectedKeySlot) const;

    // Selection.
    void Select() override;
    void UnSelect() override;

    // Transfers and merging.
    void GetTheKeys(KeySlot& selectedKeySlot);
    void KeysGoUnlock();
    KeySlot* IsSlotCompletedCheck();
    void StartMerge(bool isLastMergedKeySlot);
    // The merge's money pop-up (which pays it into the balance), and with `combo` (the last
    // slot of a merge of several) the combo's.
    void ShowMergeReward(bool combo);
    // The kind this slot's merge produces, as the board's rules decided it (-1: none yet).
    int MergeResultKind() const { return mergeResultKind; }
    void SetMergeResultKind(int kind) { mergeResultKind = kind; }
    void DestroyDeletedKeyAndSortList();

    // Composition analysis for the shuffle.
    void CheckMaxThreeTypeListAndReturn(const std::vector<int>& maxThreeTypeKeyIndexList);
    // Plays a shuffle decided for this slot: its keys go and `contents` (bottom first) come.
    void Refill(const std::vector<int>& contents);

    // Key index of every key, bottom first, as the scene shows them now.
    std::vector<int> KeyIndexList() const;
    void KeyIndexList(std::vector<int>& out) const;  // the same, into a list kept by the caller
    const std::vector<int>& KeyIndices() const;      // the same, kept by the slot
    void RemoveKeyFromSelectedList(Key& key);
    // A merge routine runs on this slot, from StartMerge until its last key lands.
    bool IsMerging() const { return mergeRunning; }
    // Slots merged together with this one, captured when its merge started (for the combo).
    int MergeComboCount() const { return mergeComboCount; }
    void MergeFinished() {
        mergeRunning = false;
        mergeResultKind = -1;
    }

  private:
    friend class KeySlotTestAccess;

    void ClearKeyList();
    void ClearSelectedKeyList();
    void SortKeyList();
    bool DoIHaveAKey() const;
    platform::SceneObject* GetKeyBlankForTransfer(int receivedKeyCount) const;
    void SetSelectedKeyList();

    void UnReceivedKeyAction(int receivedKeyCount, int unReceivedKeyCount,
                             KeySlot& selectedKeySlot);
    // Flights of a decided move: key i of `run` into blank `blanks[i]`.
    platform::Routine ReceivedKeyTransfer(int receivedKeyCount,
                                          platform::Ref<KeySlot> selectedKeySlot,
                                          std::vector<platform::Ref<Key>> run,
                                          std::vector<platform::Ref<platform::SceneObject>> blanks);
    // Flights of a decided feed: key i of `run` into lock `matchedLockList[i]`.
    platform::Routine MatchedKeyTransfer(int matchedKeyCount,
                                         std::vector<platform::Ref<BoxLock>> matchedLockList,
                                         platform::Ref<Box> spawnedBox,
                                         std::vector<platform::Ref<Key>> run);
    platform::Routine MergeKeyRoutine(bool isLastMergedKeySlot);
    platform::Routine SortKeySlotAfterDelete();
    bool IsSlotCompleted() const;

    std::vector<int> GetKeysIndexList() const;
    bool IsHaveMaxThreeTypeKeyIndex(const std::vector<int>& maxThreeTypeKeyIndexList) const;
    static std::vector<int> KeepHalfOfEachNumber(const std::vector<int>& numbers);
    std::vector<int> SpawnableKeyIndexList() const;

    int KeyIndexOf(const Key& key) const;
    void PruneLists();
    int BoardIndex() const;
    // A key that left this slot and is still on its way keeps it busy until it arrives.
    void AddDepartingKey(const platform::Ref<Key>& key);
    void PruneDepartingKeys();

  public:
    // A key that left this slot has arrived where it was going (a box lock).
    void KeyArrived(const Key& key);

  private:
    void AddAnimation(const platform::RoutineHandle& handle);
    bool InSelection(const Key* key) const;
    std::vector<platform::Ref<Key>> TopOfSelection(int count) const;

    bool mergeRunning = false;
    bool mergeShowsCombo = false;
    int mergeComboCount = 0;
    int mergeResultKind = -1;
    bool held = false;
    std::vector<platform::RoutineHandle> animations;
    std::vector<platform::Ref<Key>> departingKeys;
    // KeyIndices' list, kept so a reading of the board reuses its storage.
    mutable std::vector<int> kindsRead;
    bool WorkOutMoving(bool lifted) const;
};
