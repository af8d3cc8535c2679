#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "model/KeySlotData.h"
#include "platform/Ref.h"
#include "rules/Board.h"

class KeySlot;
class KeyGenerator;

// The board: every key slot in board order, their saved records, the completed slots and
// the merge of all of them at once.
class Grid : public Kestrune::Core::Singleton<Grid> {
  public:
    std::vector<platform::Ref<KeySlot>> allKeySlotList;        // board order; designer-set
    std::vector<platform::Ref<KeySlot>> completedKeySlotList;  // in the order they completed
    std::vector<KeySlotData> keySlotDataList;  // one per slot; designer's fresh board
    int lastSavedCompletedKeySlotCount = 0;
    platform::Ref<KeyGenerator> _keyGenerator;
    std::vector<platform::Ref<KeySlot>> selectedKeySlots;  // slots holding retired keys

    // Lifecycle.
    void awake() override;
    void start() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void update() override;
    std::string describe() const override;

    void CheckKeySlotCompleted(KeySlot& keySlot);
    void CheckAllKeySlotCompleteConditionAfterTransfer();
    void StartMergeForAllCompletedKeySlot();
    void CheckDestroyDeletedKeys();
    KeySlot* GetFirstLockedKeySlot() const;
    void SetFirstLockedKeySlotPrice();
    std::vector<platform::Ref<KeySlot>> GetUnlockedKeySlotList() const;
    int GetTotalEmptyKeyBlankCount() const;
    int GetAllKeyCount() const;
    std::vector<platform::Ref<KeySlot>> KeySlotWithBlank() const;
    void DestroyAllKeysForShuffle();
    // Position of a slot in allKeySlotList, -1 when absent.
    int IndexOfKeySlot(const KeySlot& keySlot) const;

    // The board as the rules hold it (GameModel's): what was decided, while the scene may
    // still be on its way there.
    rules::Board& Model();
    // The rules decide the merge of these completed slots (in this order) at once: each slot
    // learns its merged kind, the money is awarded and the outcome saved; the slots animate it.
    void DecideMerge(const std::vector<platform::Ref<KeySlot>>& slots);
    // The slot still shows keys of a kind the progression has retired.
    bool HoldsRetiredKeys(const KeySlot& keySlot) const;
    // A merge has retired a kind and some slot still shows its keys: such slots take no taps
    // until the clean-up has taken them off.
    bool WaitsForRetirement(const KeySlot& keySlot) const {
        return retirementDecided && HoldsRetiredKeys(keySlot);
    }
    // Writes every slot record as the rules hold the board.
    void SaveKeySlotData();

  private:
    friend class GridTestAccess;

    void SetLastSavedCompletedKeySlotCount(int completedKeySlotListCount);
    std::vector<platform::Ref<KeySlot>> GetTheSlotsContainingDeletedKey() const;
    void LoadKeySlotData();
    void AddKeySlotToCompletedKeySlotList(KeySlot& keySlot);
    void RemoveKeySlotFromCompletedKeySlotList(KeySlot& keySlot);
    void MatchRecordsToBoard();
    std::vector<int> ValidKeyIndices(const std::vector<int>& saved, int slotIndex,
                                     int blankCount) const;
    bool IsBusy(const KeySlot& keySlot) const;
    void RemoveRetiredKeysFromRestingSlots();

    bool retirementPending = false;  // retired keys wait in slots that were busy at the clean-up
    bool retirementDecided = false;  // a merge retired keys the scene still shows
};
