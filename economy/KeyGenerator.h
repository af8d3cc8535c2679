#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "board/KeyData.h"
#include "foundation/Singleton.h"
#include "platform/Ref.h"
#include "rules/KeyProgression.h"

namespace platform {
class SceneObject;
}
class Key;
class KeySlot;
class Grid;

// Creates every key on the board and keeps the player's key progression: how many kinds are
// unlocked and the lowest kind still dealt. Serves the grid's rebuild, the get-key button,
// the merge and the shuffle button.
class KeyGenerator : public Kestrune::Core::Singleton<KeyGenerator> {
  public:
    // One get-key press costs this much soft currency; below it the press is free.
    static constexpr float kGetKeyPrice = 15.0f;

    // Every key kind, lowest first; a key's index is its KeyData's position here. Designer-set.
    std::vector<KeyDataRef> allKeyDataList;
    int unlockedKeyNumber = 0;
    // Lowest key index the get-key button deals; keys of the index below it are retired.
    int minSpawnableKeyIndex = 0;
    int multiMergeBonusMoneyAmount = 0;  // designer-set
    int incMoneyAmount = 0;              // designer-set
    float getKeyPrice = kGetKeyPrice;    // designer-set; the money panel shows the same price

    // Designer-set values that the rules keep private; set them before the object is activated.
    void SetEmptyKeyGo(std::shared_ptr<platform::SceneObject> keyTemplate) {
        emptyKeyGo = std::move(keyTemplate);
    }
    void SetKeySpawnTransform(platform::Ref<platform::SceneObject> spawn) {
        keySpawnTransform = std::move(spawn);
    }
    void SetDefaultUnlockedItemCount(int count) { defaultUnlockedItemCount = count; }
    int GetDefaultUnlockedItemCount() const { return defaultUnlockedItemCount; }
    platform::Ref<platform::SceneObject> GetKeySpawnTransform() const { return keySpawnTransform; }

    // Position of the key's KeyData in allKeyDataList; 0 when absent.
    int GetKeyIndex(const Key& key) const;
    // Position of `data` in allKeyDataList (each kind is there once); -1 when absent.
    int CatalogueIndexOf(const KeyData* data) const;
    // The catalogue entry of a key index, clamped into the catalogue (nullptr only when it is
    // empty). Indices outside it log a warning.
    KeyDataRef KeyDataAt(int keyIndex) const;

    // Rebuilds a slot's saved keys into blanks 0, 1, 2 ... without animation.
    void GenerateKeysByLoadedData(KeySlot& keySlot, const std::vector<int>& itemIndexList);
    // One dealt key: appears at the spawn point and flies into the blank `parent`.
    void SpawnDefaultKeyForGetKeyButton(KeySlot& keySlot, int keyIndex,
                                        platform::SceneObject& parent, bool isLast);
    // One merged key at `spawnPosition`, dropping into the blank `parent`; unlocks a kind when
    // `nextKeyIndex` reaches unlockedKeyNumber.
    // A merge's new keys of `mergedKind` are on the board: the kind it unlocks (if any) is
    // unlocked now.
    void UnlockMergedKind(int mergedKind);
    void SpawnDefaultKeyForMerge(KeySlot& keySlot, int nextKeyIndex, glm::vec3 spawnPosition,
                                 platform::SceneObject& parent);
    // The get-key button.
    void GenerateKeyByButton();
    // The shuffle button.
    void StartShuffle();

    // The working pool of the last press and the kinds the last shuffle grouped (tests, dump).
    const std::vector<int>& SpawnableKeyDataIndexList() const { return spawnableKeyDataIndexList; }
    const std::vector<int>& MaxKeyIndexList() const { return maxKeyIndexList; }

    // The progression as decided (the state's, GameModel): a merge still flying has already
    // unlocked what it unlocks, and is saved so; the two counters above follow as it lands.
    rules::KeyProgression DecidedProgression() const;
    void DecideProgression(const rules::KeyProgression& progression);
    // The two counters above as they stand (loaded, repaired), and the designer's terms, into
    // the state.
    void PutProgressionInState();
    void PutTermsInState() const;

    void awake() override;
    void start() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    std::string describe() const override;

    void SaveUnlockedKeyNumber();
    void SaveMinSpawnableKeyNumber();

  private:
    friend class KeyGeneratorTestAccess;

    void LoadUnlockedKeyNumber();
    void LoadMinSpawnableKeyNumber();
    void RepairUnlockedKeyNumberFromBoard();
    // Apply the counters an unlock decided by the rules.
    void IncreaseAndSaveUnlockedKeyNumber(const rules::KeyProgression& unlocked);
    void CheckMinSpawnableKeyNumber(const rules::KeyProgression& unlocked);
    void SpawnDefaultKeyByLoadedData(KeySlot& keySlot, int keyIndex, int blankCount);
    void SetSpawnableKeyDataIndexList();
    void ClearSpawnableKeyDataIndexList();
    int GetSpawnableKeyCount(const KeySlot& keySlot) const;
    void SetMaxTwoKeyDataIndexList();
    void WarnDealBeyondCatalogue(const rules::KeyProgression& progression, int maxLock) const;
    Key* MakeKey(platform::SceneObject& parent, glm::vec3 position, bool atPosition);

    std::shared_ptr<platform::SceneObject> emptyKeyGo;
    platform::Ref<platform::SceneObject> keySpawnTransform;
    int defaultUnlockedItemCount = 0;
    std::vector<int> spawnableKeyDataIndexList;
    std::vector<int> maxKeyIndexList;
    platform::Ref<Grid> _grid;
    bool unlockedNumberDamaged = false;  // the saved unlocked number was unreadable or out of range
    bool unlockedNumberUnreadable = false;
    // Kind lookups run for every key of the board many times a frame: the catalogue position
    // of recently asked kinds, trusted only while the catalogue still holds the kind there.
    struct KnownIndex {
        const KeyData* data = nullptr;
        int index = 0;
    };
    mutable std::array<KnownIndex, 256> knownIndices{};
};
