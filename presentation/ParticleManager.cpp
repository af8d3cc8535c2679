#include "presentation/ParticleManager.h"

#include "economy/BoxReward.h"
#include "economy/CurrencyManager.h"
#include "economy/MoneyPanelView.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"
#include "platform/Widgets.h"
#include "presentation/ComboFeedback.h"
#include "presentation/MergeRewardFeedback.h"
#include "ui/ViewManager.h"

using platform::Ref;
using platform::SceneObject;

void ParticleManager::onEnable() {
    spawnMergeRewardFeedback.add({this, &ParticleManager::SpawnMergeRewardFeedback});
    spawnComboFeedback.add({this, &ParticleManager::SpawnComboFeedbackRoutine});
}

void ParticleManager::onDisable() {
    spawnMergeRewardFeedback.remove({this, &ParticleManager::SpawnMergeRewardFeedback});
    spawnComboFeedback.remove({this, &ParticleManager::SpawnComboFeedbackRoutine});
}

void ParticleManager::start() {
    if (platform::Camera* cam = platform::Camera::main()) _camera = cam->ref<platform::Camera>();
    _moneyPanelView = Kestrune::UIViewManager::ViewManager::I().GetView<MoneyPanelView>();
}

Ref<SceneObject> ParticleManager::PlayParticle(ParticleType particleType, glm::vec3 pos,
                                               SceneObject* parent) {
    const Particle* entry = particlesConfig.Find(particleType);
    if (!entry || !entry->effectTemplate) {
        platform::logError(std::string("ParticleManager: the effects catalogue has no ") +
                           particleTypeName(particleType) + " effect");
        return {};
    }
    return platform::scenes().instantiate(*entry->effectTemplate, pos,
                                          entry->effectTemplate->rotation(), parent);
}

Ref<SceneObject> ParticleManager::PlayParticleWithColor(ParticleType particleType, glm::vec3 fxPos,
                                                        glm::vec4 pColor, SceneObject* parent) {
    Ref<SceneObject> fx = PlayParticle(particleType, fxPos, parent);
    if (fx)
        for (platform::ParticleEmitter* e :
             fx->getComponentsInChildren<platform::ParticleEmitter>(true))
            e->setStartColor(pColor);
    return fx;
}

void ParticleManager::SpawnDollarImageForBoxReward(BoxReward& boxReward) {
    MoneyPanelView* panel = _moneyPanelView.get();
    platform::Camera* cam = _camera.get();
    if (!panel || !panel->softCurrencyImage || !cam) return;
    SceneObject& target = panel->softCurrencyImage->object();
    const glm::vec3 screenPoint = cam->worldToScreenPoint(boxReward.object().position());
    Ref<SceneObject> dollar = PlayParticle(ParticleType::DollarUI,
                                           glm::vec3(screenPoint.x, screenPoint.y, 0.0f), &target);
    if (!dollar) return;
    dollar->setLocalScale(glm::vec3(0.5f));
    platform::Tweens& tw = platform::tweens();
    tw.scale(*dollar, glm::vec3(1.0f), 0.7f).setEase(platform::Ease::Linear);
    Ref<MoneyPanelView> panelRef = _moneyPanelView;
    tw.localMove(*dollar, glm::vec3(0.0f), 0.7f)
        .setEase(platform::Ease::InBack)
        .onComplete([panelRef, dollar] {
            if (MoneyPanelView* p = panelRef.get()) p->SoftCurrencyImagePunchScaleAnim();
            if (SceneObject* d = dollar.get()) platform::scenes().destroy(*d);
        });
}

void ParticleManager::SpawnMergeRewardFeedback(Ref<SceneObject> feedBackSpawnTr, int incMoneyAmount,
                                               float delayTime) {
    platform::startRoutine(
        *this, MergeRewardRoutine(std::move(feedBackSpawnTr), incMoneyAmount, delayTime));
}

platform::Routine ParticleManager::MergeRewardRoutine(Ref<SceneObject> feedBackSpawnTr,
                                                      int incMoneyAmount, float delayTime) {
    using namespace CurrencySystem;
    // The money is the player's at once; only the pop-up waits.
    CurrencyManager& currencies = CurrencyManager::I();
    if (const CurrencySO* soft = currencies.GetCurrencySO(
            CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null))
        currencies.PayDue(*soft, static_cast<float>(incMoneyAmount));
    else
        platform::logError("ParticleManager: no Dollar currency to credit the merge reward to");

    co_await platform::WaitSeconds{delayTime};

    // The slot's spawn point may have gone meanwhile; then there is nowhere to show the pop-up.
    SceneObject* at = feedBackSpawnTr.get();
    if (!at) co_return;
    const Particle* entry = particlesConfig.Find(ParticleType::MergeMoney);
    if (!entry || !entry->effectTemplate) {
        platform::logError("ParticleManager: the effects catalogue has no MergeMoney effect");
        co_return;
    }
    Ref<SceneObject> popup = platform::scenes().instantiate(*entry->effectTemplate, at->position(),
                                                            entry->effectTemplate->rotation());
    if (popup)
        if (auto* fb = popup->getComponent<MergeRewardFeedback>()) fb->SetMoneyText(incMoneyAmount);
}

void ParticleManager::SpawnComboFeedbackRoutine(int comboCount, int multiMergeBonusAmount,
                                                float delayTime) {
    (void)delayTime;
    // The bonus is the player's at once, shown on the combo's own pop-up rather than as one
    // more money pop-up among the slots'; it is paid even when the pop-up cannot be shown.
    using namespace CurrencySystem;
    CurrencyManager& currencies = CurrencyManager::I();
    if (const CurrencySO* soft = currencies.GetCurrencySO(
            CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null))
        currencies.PayDue(*soft, static_cast<float>(multiMergeBonusAmount));
    else
        platform::logError("ParticleManager: no Dollar currency to credit the combo bonus to");
    SceneObject* at = comboFeedBackSpawnTr.get();
    if (at) {
        if (Ref<SceneObject> combo = PlayParticle(ParticleType::Combo, at->position()))
            if (auto* fb = combo->getComponent<ComboFeedback>())
                fb->SetComboText(comboCount, multiMergeBonusAmount);
    } else {
        platform::logError("ParticleManager: no combo place is set; the combo pop-up is not shown");
    }
}

std::string ParticleManager::describe() const {
    return std::to_string(particlesConfig.particles.size()) + " effects";
}

void ParticleManager::ShowMoneyPopup(glm::vec3 pos, int amount) {
    platform::Ref<platform::SceneObject> popup =
        PlayParticle(ParticleType::MergeMoney, pos, nullptr);
    if (!popup) return;
    if (auto* fb = popup->getComponent<MergeRewardFeedback>()) fb->SetMoneyText(amount);
}
