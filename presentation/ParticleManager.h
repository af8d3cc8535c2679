#pragma once

#include <glm/glm.hpp>

#include "foundation/Singleton.h"
#include "platform/Delegate.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "presentation/ParticleType.h"
#include "presentation/ParticlesConfig.h"

namespace platform {
class Camera;
}
class BoxReward;
class MoneyPanelView;

// Every visible reward goes through here: effects by kind, the money and combo pop-ups
// and the coins that fly from a merge, a combo or an opened box into the wallet. It credits
// nothing: the money is the player's when the game decides it; the coins only show it landing.
class ParticleManager : public Kestrune::Core::Singleton<ParticleManager> {
  public:
    // Merge reward request: (where the pop-up appears, money won, pop-up delay in s).
    // An enabled manager is subscribed; the merge invokes it without testing.
    inline static platform::MulticastDelegate<void(platform::Ref<platform::SceneObject>, int,
                                                   float)>
        spawnMergeRewardFeedback;
    // Combo request: (slots merged together, bonus money won, delay of the bonus pop-up in s).
    inline static platform::MulticastDelegate<void(int, int, float)> spawnComboFeedback;

    // Copies the catalogue's template of the kind at `pos` (world), with the template's own
    // rotation, under `parent` (nullptr: scene root). Absent when the catalogue lacks the kind
    // (an error is logged).
    platform::Ref<platform::SceneObject> PlayParticle(ParticleType particleType, glm::vec3 pos,
                                                      platform::SceneObject* parent = nullptr);
    // The large payout of an opened box ("+" and the amount) at `pos`; it only shows money paid
    // at the feed. A catalogue without a BoxPayout effect shows the merge's money pop-up.
    void ShowBoxPayout(glm::vec3 pos, int amount);
    // The same, then every particle emitter in the copy starts with colour `pColor`.
    platform::Ref<platform::SceneObject> PlayParticleWithColor(
        ParticleType particleType, glm::vec3 fxPos, glm::vec4 pColor,
        platform::SceneObject* parent = nullptr);
    // Flies a dollar image from the reward (as seen on screen) into the money panel's icon,
    // carrying `amount` of the box's money to the wallet's shown balance.
    void SpawnDollarImageForBoxReward(BoxReward& boxReward, float amount);
    // The middle of the side of a pop-up (centre and size in world units, facing the camera)
    // that stands nearest the wallet on the screen.
    glm::vec3 SideNearestTheWallet(glm::vec3 centre, float width, float height) const;
    // Flies coins worth `amount` from `from` (world) into the wallet; each counts its share in
    // as it lands. With no wallet or camera to fly to, the amount lands at once.
    void FlyCoins(glm::vec3 from, float amount);
    // Coins in one flight at most, and between two coins' departures (s).
    static constexpr int kMaxCoinsPerFlight = 5;
    static constexpr float kCoinInterval = 0.06f;
    static constexpr float kCoinFlight = 0.7f;

    // Designer-set.
    void SetParticlesConfig(ParticlesConfig config) { particlesConfig = std::move(config); }
    const ParticlesConfig& GetParticlesConfig() const { return particlesConfig; }
    void SetComboFeedBackSpawnTr(platform::Ref<platform::SceneObject> tr) {
        comboFeedBackSpawnTr = std::move(tr);
    }
    platform::Ref<platform::SceneObject> GetComboFeedBackSpawnTr() const {
        return comboFeedBackSpawnTr;
    }

    void onEnable() override;
    void onDisable() override;
    void start() override;
    std::string describe() const override;

  private:
    void SpawnMergeRewardFeedback(platform::Ref<platform::SceneObject> feedBackSpawnTr,
                                  int incMoneyAmount, float delayTime);
    platform::Routine MergeRewardRoutine(platform::Ref<platform::SceneObject> feedBackSpawnTr,
                                         int incMoneyAmount, float delayTime);
    void SpawnComboFeedbackRoutine(int comboCount, int multiMergeBonusAmount, float delayTime);
    // One dollar image from a screen point into the wallet; lands `amount` on arrival.
    void FlyDollar(glm::vec3 screenPoint, float amount, float delay);
    void LandAtOnce(float amount);

    ParticlesConfig particlesConfig;
    platform::Ref<platform::SceneObject> comboFeedBackSpawnTr;
    platform::Ref<platform::Camera> _camera;
    platform::Ref<MoneyPanelView> _moneyPanelView;
};
