#pragma once

#include <string>
#include <vector>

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
class KeySlotLock;
class KeyGenerator;
class Box;
class BoxLock;

// One cell of the board: a row of key blanks filled from the bottom, its keys, the run the
// player has picked up, and whether it is bought and free to be tapped.
class KeySlot : public platform::Cloneable<KeySlot, Triggerable>, public IInteractable {
  public:
    static constexpr int kCompletedKeyCount = 10;
    static constexpr float kSlotTransferInterval = 0.015f;
    static constexpr float kLockTransferInterval = 0.05f;

    bool isUnlocked = false;
    bool isAvailable = true;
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
    void IsAvailableToggle(bool status);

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
    void DestroyDeletedKeyAndSortList();

    // Composition analysis for the shuffle.
    void CheckMaxThreeTypeListAndReturn(const std::vector<int>& maxThreeTypeKeyIndexList);

    // Key index of every key, bottom first (for saving and the state dump).
    std::vector<int> KeyIndexList() const;
    void RemoveKeyFromSelectedList(Key& key);
    // A merge routine runs on this slot, from StartMerge until its last key lands.
    bool IsMerging() const { return mergeRunning; }
    // Slots merged together with this one, captured when its merge started (for the combo).
    int MergeComboCount() const { return mergeComboCount; }
    void MergeFinished() { mergeRunning = false; }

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
    platform::Routine ReceivedKeyTransfer(int receivedKeyCount,
                                          platform::Ref<KeySlot> selectedKeySlot);
    platform::Routine MatchedKeyTransfer(int matchedKeyCount,
                                         std::vector<platform::Ref<BoxLock>> matchedLockList,
                                         platform::Ref<Box> spawnedBox);
    platform::Routine MergeKeyRoutine(bool isLastMergedKeySlot);
    platform::Routine SortKeySlotAfterDelete();
    bool IsSlotCompleted() const;
    bool IsNeedToSort(const Key& firstDeletedKey) const;

    std::vector<int> GetKeysIndexList() const;
    bool IsHaveMaxThreeTypeKeyIndex(const std::vector<int>& maxThreeTypeKeyIndexList) const;
    static std::vector<int> KeepHalfOfEachNumber(const std::vector<int>& numbers);
    std::vector<int> SpawnableKeyIndexList() const;

    int KeyIndexOf(const Key& key) const;
    void PruneLists();
    std::vector<platform::Ref<Key>> TopOfSelection(int count) const;

    bool mergeRunning = false;
    int mergeComboCount = 0;
};
