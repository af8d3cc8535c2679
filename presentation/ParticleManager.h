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
// and the dollar images that fly from an opened box to the money panel. The merge money is
// credited here too, at the moment the merge asks, before its pop-up shows.
class ParticleManager : public Kestrune::Core::Singleton<ParticleManager> {
  public:
    // Merge reward request: (where the pop-up appears, money to credit, pop-up delay in s).
    // An enabled manager is subscribed; the merge invokes it without testing.
    inline static platform::MulticastDelegate<void(platform::Ref<platform::SceneObject>, int,
                                                   float)>
        spawnMergeRewardFeedback;
    // Combo request: (slots merged together, bonus money, delay of the bonus pop-up in s).
    inline static platform::MulticastDelegate<void(int, int, float)> spawnComboFeedback;

    // Copies the catalogue's template of the kind at `pos` (world), with the template's own
    // rotation, under `parent` (nullptr: scene root). Absent when the catalogue lacks the kind
    // (an error is logged).
    platform::Ref<platform::SceneObject> PlayParticle(ParticleType particleType, glm::vec3 pos,
                                                      platform::SceneObject* parent = nullptr);
    // A money pop-up ("+" and the amount) at `pos` that only shows money paid elsewhere (an
    // opened box); it credits nothing.
    void ShowMoneyPopup(glm::vec3 pos, int amount);
    // The same, then every particle emitter in the copy starts with colour `pColor`.
    platform::Ref<platform::SceneObject> PlayParticleWithColor(
        ParticleType particleType, glm::vec3 fxPos, glm::vec4 pColor,
        platform::SceneObject* parent = nullptr);
    // Flies a dollar image from the reward (as seen on screen) into the money panel's icon.
    void SpawnDollarImageForBoxReward(BoxReward& boxReward);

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

    ParticlesConfig particlesConfig;
    platform::Ref<platform::SceneObject> comboFeedBackSpawnTr;
    platform::Ref<platform::Camera> _camera;
    platform::Ref<MoneyPanelView> _moneyPanelView;
};
