/*
 * Turns reward requests into pop-ups and coins that fly to the wallet, where the shown balance
 * rises as they land. Merge and combo requests arrive through two static delegates while the
 * manager is enabled; box effects are called directly. Coin flights pass through FlyCoins, or
 * straight to FlyDollar for a single image, and end in the money panel's Land. Where a flight
 * cannot be made, LandAtOnce hands over the amount instead, so the shown balance does not depend
 * on an effect. The camera and panel found in start are shared by these paths.
 */
#include "presentation/ParticleManager.h"

#include <algorithm>
#include <cmath>

#include "economy/BoxReward.h"
#include "economy/CurrencyManager.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"
#include "platform/Widgets.h"
#include "presentation/ComboFeedback.h"
#include "presentation/MergeRewardFeedback.h"
#include "presentation/ScreenAnchoredPlace.h"
#include "ui/MoneyPanelView.h"
#include "ui/ViewManager.h"

using platform::Ref;
using platform::SceneObject;

// The delegates are static and outlive this object, so onDisable has to remove the same object and
// method pairs that are added here.
void ParticleManager::onEnable() {
    spawnMergeRewardFeedback.add({this, &ParticleManager::SpawnMergeRewardFeedback});
    spawnComboFeedback.add({this, &ParticleManager::SpawnComboFeedbackRoutine});
}

void ParticleManager::onDisable() {
    spawnMergeRewardFeedback.remove({this, &ParticleManager::SpawnMergeRewardFeedback});
    spawnComboFeedback.remove({this, &ParticleManager::SpawnComboFeedbackRoutine});
}

void ParticleManager::start() {
    // Both lookups happen once. The methods below test the references at each use, because either
    // object may be absent or gone by then.
    if (platform::Camera* cam = platform::Camera::main()) _camera = cam->ref<platform::Camera>();
    _moneyPanelView = Kestrune::UIViewManager::ViewManager::I().GetView<MoneyPanelView>();
}

Ref<SceneObject> ParticleManager::PlayParticle(ParticleType particleType, glm::vec3 pos,
                                               SceneObject* parent) {
    const Particle* entry = particlesConfig.Find(particleType);
    // An entry without a template counts as missing, so callers have only an empty reference to
    // test for.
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

// With no panel there is no shown balance to raise, and the call does nothing.
void ParticleManager::LandAtOnce(float amount) {
    if (MoneyPanelView* panel = _moneyPanelView.get()) panel->Land(amount);
}

// One image carries the whole amount with no delay; unlike FlyCoins, nothing is split.
void ParticleManager::SpawnDollarImageForBoxReward(BoxReward& boxReward, float amount) {
    platform::Camera* cam = _camera.get();
    if (!cam) {
        LandAtOnce(amount);
        return;
    }
    FlyDollar(cam->worldToScreenPoint(boxReward.object().position()), amount, 0.0f);
}

void ParticleManager::FlyCoins(glm::vec3 from, float amount) {
    platform::Camera* cam = _camera.get();
    // NaN would slip past the `<= 0` test and must not reach the cast to int below, hence the
    // separate finite check.
    if (!cam || !std::isfinite(amount) || amount <= 0.0f) {
        LandAtOnce(amount);
        return;
    }
    const glm::vec3 screenPoint = cam->worldToScreenPoint(from);
    // About a coin per unit of money, a handful at most; the last carries what is left.
    const int coins = std::clamp(static_cast<int>(amount), 1, kMaxCoinsPerFlight);
    // An amount of 12 gives 5 coins of 2.4 each, 2.5 gives 2 coins of 1.25, and 0.5 still gives
    // one coin.
    const float share = amount / static_cast<float>(coins);
    float sent = 0.0f;
    for (int i = 0; i < coins; ++i) {
        // Taking the remainder, not another share, keeps rounding in the division from changing
        // the total that lands.
        const float carried = i == coins - 1 ? amount - sent : share;
        sent += carried;
        // Five coins leave at 0, 0.06, 0.12, 0.18 and 0.24 s, so the last one lands about 0.94 s
        // after the call.
        FlyDollar(screenPoint, carried, kCoinInterval * static_cast<float>(i));
    }
}

void ParticleManager::FlyDollar(glm::vec3 screenPoint, float amount, float delay) {
    MoneyPanelView* panel = _moneyPanelView.get();
    if (!panel || !panel->softCurrencyImage) {
        LandAtOnce(amount);
        return;
    }
    SceneObject& target = panel->softCurrencyImage->object();
    // The image is made a child of the wallet icon, so the move to local zero below ends on the
    // icon. It is created right away even when `delay` is set; only its tweens wait.
    Ref<SceneObject> dollar = PlayParticle(ParticleType::DollarUI,
                                           glm::vec3(screenPoint.x, screenPoint.y, 0.0f), &target);
    if (!dollar) {
        LandAtOnce(amount);
        return;
    }
    dollar->setLocalScale(glm::vec3(0.5f));
    platform::Tweens& tw = platform::tweens();
    tw.scale(*dollar, glm::vec3(1.0f), kCoinFlight).setEase(platform::Ease::Linear).setDelay(delay);
    Ref<MoneyPanelView> panelRef = _moneyPanelView;
    // This tween has the same length and delay as the scaling, so the coin reaches full size on
    // arrival, and it alone carries the landing step.
    tw.localMove(*dollar, glm::vec3(0.0f), kCoinFlight)
        .setEase(platform::Ease::InBack)
        .setDelay(delay)
        .onComplete([panelRef, dollar, amount] {
            // References are captured rather than pointers, since the panel or the coin may be
            // destroyed during the flight. The coin is removed even when the panel has gone.
            if (MoneyPanelView* p = panelRef.get()) {
                p->SoftCurrencyImagePunchScaleAnim();
                p->Land(amount);
            }
            if (SceneObject* d = dollar.get()) platform::scenes().destroy(*d);
        });
}

void ParticleManager::SpawnMergeRewardFeedback(Ref<SceneObject> feedBackSpawnTr, int incMoneyAmount,
                                               float delayTime) {
    platform::startRoutine(
        *this, MergeRewardRoutine(std::move(feedBackSpawnTr), incMoneyAmount, delayTime));
}

// Parameters are taken by value because the routine resumes after its caller has returned. The
// spawn point is looked up only after the wait for the same reason.
platform::Routine ParticleManager::MergeRewardRoutine(Ref<SceneObject> feedBackSpawnTr,
                                                      int incMoneyAmount, float delayTime) {
    // The money is the player's already; the pop-up waits, then its coins fly to the wallet.
    co_await platform::WaitSeconds{delayTime};

    // The slot's spawn point may have gone meanwhile; then there is nowhere to show the pop-up.
    SceneObject* at = feedBackSpawnTr.get();
    if (!at) {
        LandAtOnce(static_cast<float>(incMoneyAmount));
        co_return;
    }
    // The coins leave before the catalogue is checked, so a missing pop-up effect does not stop
    // the money from landing.
    FlyCoins(at->position(), static_cast<float>(incMoneyAmount));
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

glm::vec3 ParticleManager::SideNearestTheWallet(glm::vec3 centre, float width, float height) const {
    const platform::Camera* cam = _camera.get();
    const MoneyPanelView* panel = _moneyPanelView.get();
    const platform::Image* wallet = panel ? panel->softCurrencyImage.get() : nullptr;
    const auto* walletRect =
        wallet ? wallet->object().getComponent<platform::RectTransform>() : nullptr;
    if (!cam || !walletRect) return centre;
    const glm::vec2 target = walletRect->screenRect().center();
    const glm::quat facing = cam->object().rotation();
    // Turning the half extents by the camera's rotation lays them parallel to the view. With an
    // unturned camera, a 4 by 2 pop-up gives offsets of (2, 0, 0) and (0, 1, 0).
    const glm::vec3 across = facing * glm::vec3(width * 0.5f, 0.0f, 0.0f);
    const glm::vec3 up = facing * glm::vec3(0.0f, height * 0.5f, 0.0f);
    glm::vec3 best = centre;
    // Distances are compared in screen pixels, not world units. On a tie the earlier side in the
    // list wins.
    float nearest = 1e30f;
    for (const glm::vec3 side : {centre - across, centre + across, centre - up, centre + up}) {
        const float d = glm::distance(glm::vec2(cam->worldToScreenPoint(side)), target);
        if (d < nearest) {
            nearest = d;
            best = side;
        }
    }
    return best;
}

void ParticleManager::SpawnComboFeedbackRoutine(int comboCount, int multiMergeBonusAmount,
                                                float delayTime) {
    (void)delayTime;
    // The bonus is the player's already, shown on the combo's own pop-up rather than as one
    // more money pop-up among the slots', and its coins fly from the middle of its side nearest
    // the wallet, so they never pass over its words.
    SceneObject* at = comboFeedBackSpawnTr.get();
    if (at) {
        // Over its place on the screen, at the size that fills it.
        ScreenAnchoredPlace* place = at->getComponent<ScreenAnchoredPlace>();
        // Follow has to come before the position and scale are read, as both are taken from the
        // place.
        if (place) place->Follow();
        // This start point stays in use when the pop-up cannot be made or has no ComboFeedback.
        glm::vec3 coinsFrom = at->position();
        if (Ref<SceneObject> combo = PlayParticle(ParticleType::Combo, at->position()))
            if (auto* fb = combo->getComponent<ComboFeedback>()) {
                // The size is set before the side is worked out, because the width and height
                // passed below are multiplied by it.
                if (place) fb->SetSize(place->ScaleFor(fb->bannerHeight));
                fb->SetComboText(comboCount, multiMergeBonusAmount);
                coinsFrom = SideNearestTheWallet(at->position(), fb->bannerWidth * fb->size,
                                                 fb->bannerHeight * fb->size);
            }
        FlyCoins(coinsFrom, static_cast<float>(multiMergeBonusAmount));
    } else {
        LandAtOnce(static_cast<float>(multiMergeBonusAmount));
        platform::logError("ParticleManager: no combo place is set; the combo pop-up is not shown");
    }
}

std::string ParticleManager::describe() const {
    return std::to_string(particlesConfig.particles.size()) + " effects";
}

void ParticleManager::ShowBoxPayout(glm::vec3 pos, int amount) {
    // The catalogue is searched first so that a missing BoxPayout falls back quietly; PlayParticle
    // logs an error only if MergeMoney is missing too. No coins are sent from here.
    const Particle* own = particlesConfig.Find(ParticleType::BoxPayout);
    platform::Ref<platform::SceneObject> popup = PlayParticle(
        own && own->effectTemplate ? ParticleType::BoxPayout : ParticleType::MergeMoney, pos,
        nullptr);
    if (!popup) return;
    if (auto* fb = popup->getComponent<MergeRewardFeedback>()) fb->SetMoneyText(amount);
}
