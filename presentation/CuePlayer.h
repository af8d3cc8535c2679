#pragma once

#include <glm/glm.hpp>
#include <string>

#include "board/KeyData.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
}
class BoxReward;
class Key;

// Plays the board's and the economy's cues (board/BoardCues, economy/EconomyCues): their
// sounds, haptics, effects, pop-ups, flying coins and the answers to refused taps. One lives in
// the game scene; it listens while enabled. It decides nothing: every cue arrives after the
// game's decision, and a scene without it plays the same game in silence.
class CuePlayer : public platform::Cloneable<CuePlayer> {
  public:
    void onEnable() override;
    void onDisable() override;
    std::string describe() const override;

  private:
    void RunLifted(platform::SceneObject& slot);
    void RunPutBack(platform::SceneObject& slot);
    void MoveRefused(platform::SceneObject& run, glm::vec3 at);
    void RunMoved(platform::SceneObject& target);
    void KeyLanded(glm::vec3 at);
    void LockFed(int count, glm::vec3 at);
    void MergeLanded(glm::vec3 at);
    void MergeReward(platform::Ref<platform::SceneObject> place, int money, float delay);
    void Combo(int slots, int bonus, float delay, glm::vec3 at);
    void KeyCleared(const Key& key);
    void PurchaseRefused(platform::SceneObject& lock, int missing);
    void SlotBought(platform::SceneObject& lock);

    void BoxOpening(glm::vec3 at);
    void BoxPaid(glm::vec3 at, int money);
    void RewardCollected(BoxReward& reward, float money, glm::vec3 at);
    void CoinsSent(glm::vec3 from, float money);
    void LockOpened(glm::vec3 at);
    void NewKind(const KeyDataRef& kind);

    int played_ = 0;  // cues played since enabled (the dump shows it)
};
