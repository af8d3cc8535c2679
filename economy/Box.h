#pragma once

#include <string>
#include <vector>

#include "board/FeedTarget.h"
#include "board/KeyData.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "rules/BoxSequence.h"

namespace platform {
class SceneObject;
}
class BoxLock;
class BoxReward;

// The box beside the board: a row of locks that each want one key kind and a few rewards.
// When the last lock is gone it opens its flap, pays, bursts its rewards, slides out and asks
// the box generator for the next box.
class Box : public platform::Cloneable<Box, FeedTarget> {
  public:
    static constexpr float kMoveInDuration = 0.6f;
    static constexpr float kMoveOutDuration = 0.2f;
    static constexpr float kFlapDuration = 0.5f;
    static constexpr float kRewardInterval = 0.05f;
    static constexpr float kAfterRewardsWait = 1.0f;

    bool isPreDefinedBox = false;
    std::vector<platform::Ref<platform::SceneObject>> boxLockSlotList;  // lock places; designer-set
    std::vector<platform::Ref<BoxLock>> boxLockList;                    // locks not yet opened
    std::vector<platform::Ref<platform::SceneObject>>
        rewardSpawnPointList;                             // reward places; designer-set
    std::vector<platform::Ref<BoxReward>> boxRewardList;  // in the order added
    int earnedMoneyAmount = 0;

    // Designer-set lid.
    void SetFlap(platform::Ref<platform::SceneObject> lid) { flap = std::move(lid); }
    platform::Ref<platform::SceneObject> GetFlap() const { return flap; }

    void MoveOutPosition();
    // First lock place / reward place without a child; nullptr when every place holds one.
    platform::SceneObject* GetFirstEmptySlotTransform() const;
    platform::SceneObject* GetFirstEmptyRewardSpawnTransform() const;
    // Opens the box once: turns the flap, then pays and bursts the rewards.
    void OpenFlap();
    void AddLockToList(BoxLock& lock);
    void RemoveLockFromList(BoxLock& lock);
    void AddRewardToList(BoxReward& reward);
    void RemoveRewardFromList(BoxReward& reward);
    // The still-closed locks, in lock order, that ask for exactly this key kind.
    std::vector<platform::Ref<BoxLock>> GetBoxLockListByKeyData(
        const KeyDataRef& selectedKeysData) const;
    bool IsBoxCompleted() const;
    // Reward data index of each reward, in order; -1 for a reward of no catalogued kind.
    std::vector<int> GetRewardIndexList() const;

    // The box as the rules see it: the kind each waiting lock asks for (lock order, a lock of
    // no dealt kind asks for -2), whether it is of the fixed sequence, and its money.
    rules::StandingBox Model() const;
    // A key reached one of this box's locks: how many have so far, this one included (the
    // feed's sound climbs with it).
    int NoteLockFed() { return ++fedLockCount; }

    // For the dump and tests.
    bool IsOpening() const { return isCompleted; }
    int RewardsLeft() const;
    std::vector<int> LockNumbers() const;
    void LockNumbers(std::vector<int>& out) const;  // the same, into a list kept by the caller

    void start() override;
    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;

  private:
    void MoveIn();
    void MoveOut();
    platform::Routine DestroyBoxRewardRoutine();
    void ClearLockList();

    platform::Ref<platform::SceneObject> flap;
    bool isCompleted = false;
    int fedLockCount = 0;
};
