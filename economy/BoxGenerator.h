#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/BoxLockData.h"
#include "economy/BoxRewardData.h"
#include "economy/GeneratedBoxData.h"
#include "foundation/Singleton.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
}
class Box;

// Puts the box beside the board: first the designer's fixed sequence, then boxes made by rule
// (the rules choose their locks, rewards and money; this builds them). Saves enough to put
// the same box back after a restart.
class BoxGenerator : public Kestrune::Core::Singleton<BoxGenerator> {
  public:
    // A saved box with more lock places than this is recorded as template 1.
    static constexpr int kSmallTemplateMaxLockPlaces = 6;
    // More boxes by rule than anyone opens (one every ten seconds for thirty years): the saved
    // count is kept below it, so counting on and the box money never overflow.
    static constexpr int kMaxAlgorithmBoxCount = 100'000'000;

    // Designer-set (set before the object is activated).
    std::vector<GeneratedBoxData> preDefinedBoxList;  // also the live state of those boxes
    std::vector<std::shared_ptr<platform::SceneObject>> boxTypeList;  // box templates (carry a Box)
    std::vector<BoxLockDataRef> allBoxLockDataList;
    std::vector<BoxRewardDataRef> allBoxRewardDataList;
    int endlessBoxIncreaseAmount = 0;
    platform::Ref<platform::SceneObject> boxOutTr;  // exit place of an opened box

    platform::Ref<Box> spawnedBox;  // the current box

    void SetBoxPlaces(platform::Ref<platform::SceneObject> spawn,
                      platform::Ref<platform::SceneObject> game) {
        boxSpawnTr = std::move(spawn);
        boxGameTr = std::move(game);
    }
    void SetDefaultBoxLock(std::shared_ptr<platform::SceneObject> lockTemplate) {
        defaultBoxLock = std::move(lockTemplate);
    }
    platform::Ref<platform::SceneObject> GetBoxSpawnTr() const { return boxSpawnTr; }
    platform::Ref<platform::SceneObject> GetBoxGameTr() const { return boxGameTr; }

    // Creates the next box: predefined while the sequence lasts, then by rule.
    void SpawnBox();
    // Keeps the current predefined entry's lock list parallel to its box's.
    void RemoveLockFromPreDefinedBoxList(int boxLockIndex);
    // The current predefined box has had its last lock sent a key.
    void IncreasePreDefinedBoxIndex();
    // Largest lock number still on the current box; 0 when none is left.
    int GetMaxBoxLockKeyValue() const;
    // Position of a reward kind in allBoxRewardDataList; -1 when absent.
    int GetRewardListIndex(const BoxRewardData* boxRewardData) const;

    // Progress through the sequence (dump, tests).
    int GetPredefinedBoxIndex() const { return predefinedBoxIndex; }
    int GetGeneratedBoxByAlgorithmCount() const { return generatedBoxByAlgorithmCount; }
    bool HasSavedBox() const { return isHaveSavedBox; }

    void awake() override;
    void onDestroy() override;
    void start() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    std::string describe() const override;

    // Writes where the sequence stands: the predefined index and records, the current made-by-
    // rule box and the made-by-rule count (part of every saved action).
    void SaveSequence();
    // Where the sequence stands and the box standing now, into the state (GameModel).
    void PutSequenceInState() const;

  private:
    friend class BoxGeneratorTestAccess;

    void GenerateBoxByAlgorithm();
    // Asks the rules for the next box made by rule and builds it.
    void SpawnBoxByAlgorithm();
    void SpawnBoxBySavedData();
    void SpawnBoxLockBySavedData(Box& box);
    void SpawnBoxRewardsBySavedData(Box& box);
    void SpawnPreDefinedBox();
    void SpawnPreDefinedBoxLocks(Box& box, const GeneratedBoxData& entry);
    void SpawnPreDefinedBoxRewards(Box& box, const GeneratedBoxData& entry);

    void SavePreDefinedBoxIndex();
    void LoadPreDefinedBoxIndex();
    void SavePreDefinedBoxList();
    void LoadPreDefinedBoxList();
    void SaveGeneratedBoxData();
    void LoadGeneratedBoxData();
    void SaveGeneratedBoxCountByAlgorithm();
    void LoadGeneratedBoxCountByAlgorithm();
    void SaveAll();

    Box* PlaceBox(int boxTypeIndex);
    bool PlaceLock(Box& box, int lockDataIndex);
    bool PlaceReward(Box& box, int rewardDataIndex, platform::SceneObject* place);
    // Keeps the catalogued entries of a saved record, warns about the rest.
    GeneratedBoxData ValidRecord(const GeneratedBoxData& record, const std::string& what) const;
    int LockPlaceCount(int boxTypeIndex) const;
    int RewardPlaceCount(int boxTypeIndex) const;

    int predefinedBoxIndex = 0;
    bool isHaveSavedBox = false;
    int generatedBoxByAlgorithmCount = 0;
    int savedBoxTypeIndex = 0;
    int savedEarnedMoneyAmount = 0;
    std::vector<int> savedLockDataIndexList;
    std::vector<int> boxRewardDataIndexList;
    platform::Ref<platform::SceneObject> boxSpawnTr;
    platform::Ref<platform::SceneObject> boxGameTr;
    std::shared_ptr<platform::SceneObject> defaultBoxLock;  // lock template (carries a BoxLock)
};
