/*
 * Turns board and economy cues into calls on the sound, haptic, particle and tap-feedback helpers.
 * onEnable binds one private handler to each cue and onDisable unbinds the same pairs, so cues
 * reach the player only between the two. Each handler first adds to played_, then passes the cue's
 * own place and amounts on, returning nothing to the sender. The only state kept here is that
 * count, so handlers do not depend on the order in which cues arrive.
 */
#include "presentation/CuePlayer.h"

#include "board/BoardCues.h"
#include "economy/EconomyCues.h"
#include "platform/SceneObject.h"
#include "presentation/HapticManager.h"
#include "presentation/KeyVanish.h"
#include "presentation/NewKindBanner.h"
#include "presentation/ParticleManager.h"
#include "presentation/SFXManager.h"
#include "presentation/TapFeedback.h"

using KestruneHapticManager::HapticManager;
using platform::SceneObject;

// The count restarts with each enabling. Every add here needs its matching remove in onDisable,
// with the same object and method, so a new cue means a line in both.
void CuePlayer::onEnable() {
    played_ = 0;
    BoardCues::OnRunLifted.add({this, &CuePlayer::RunLifted});
    BoardCues::OnRunPutBack.add({this, &CuePlayer::RunPutBack});
    BoardCues::OnMoveRefused.add({this, &CuePlayer::MoveRefused});
    BoardCues::OnRunMoved.add({this, &CuePlayer::RunMoved});
    BoardCues::OnKeyLanded.add({this, &CuePlayer::KeyLanded});
    BoardCues::OnLockFed.add({this, &CuePlayer::LockFed});
    BoardCues::OnMergeLanded.add({this, &CuePlayer::MergeLanded});
    BoardCues::OnMergeReward.add({this, &CuePlayer::MergeReward});
    BoardCues::OnCombo.add({this, &CuePlayer::Combo});
    BoardCues::OnKeyCleared.add({this, &CuePlayer::KeyCleared});
    BoardCues::OnPurchaseRefused.add({this, &CuePlayer::PurchaseRefused});
    BoardCues::OnSlotBought.add({this, &CuePlayer::SlotBought});
    EconomyCues::OnBoxOpening.add({this, &CuePlayer::BoxOpening});
    EconomyCues::OnBoxPaid.add({this, &CuePlayer::BoxPaid});
    EconomyCues::OnRewardCollected.add({this, &CuePlayer::RewardCollected});
    EconomyCues::OnCoinsSent.add({this, &CuePlayer::CoinsSent});
    EconomyCues::OnLockOpened.add({this, &CuePlayer::LockOpened});
    EconomyCues::OnNewKind.add({this, &CuePlayer::NewKind});
}

// A handler left bound would still be called on a disabled or destroyed player. The count is not
// reset here, so describe() goes on reporting the last enabled period.
void CuePlayer::onDisable() {
    BoardCues::OnRunLifted.remove({this, &CuePlayer::RunLifted});
    BoardCues::OnRunPutBack.remove({this, &CuePlayer::RunPutBack});
    BoardCues::OnMoveRefused.remove({this, &CuePlayer::MoveRefused});
    BoardCues::OnRunMoved.remove({this, &CuePlayer::RunMoved});
    BoardCues::OnKeyLanded.remove({this, &CuePlayer::KeyLanded});
    BoardCues::OnLockFed.remove({this, &CuePlayer::LockFed});
    BoardCues::OnMergeLanded.remove({this, &CuePlayer::MergeLanded});
    BoardCues::OnMergeReward.remove({this, &CuePlayer::MergeReward});
    BoardCues::OnCombo.remove({this, &CuePlayer::Combo});
    BoardCues::OnKeyCleared.remove({this, &CuePlayer::KeyCleared});
    BoardCues::OnPurchaseRefused.remove({this, &CuePlayer::PurchaseRefused});
    BoardCues::OnSlotBought.remove({this, &CuePlayer::SlotBought});
    EconomyCues::OnBoxOpening.remove({this, &CuePlayer::BoxOpening});
    EconomyCues::OnBoxPaid.remove({this, &CuePlayer::BoxPaid});
    EconomyCues::OnRewardCollected.remove({this, &CuePlayer::RewardCollected});
    EconomyCues::OnCoinsSent.remove({this, &CuePlayer::CoinsSent});
    EconomyCues::OnLockOpened.remove({this, &CuePlayer::LockOpened});
    EconomyCues::OnNewKind.remove({this, &CuePlayer::NewKind});
}

std::string CuePlayer::describe() const {
    return "played " + std::to_string(played_);
}

// ---- the board ----

void CuePlayer::RunLifted(SceneObject& slot) {
    ++played_;
    // The second argument is a step: 1 for plain sounds, while LockFed and Combo pass their count
    // to vary it.
    SFXManager::PlayAction("Lift", 1, slot.position());
}

void CuePlayer::RunPutBack(SceneObject& slot) {
    ++played_;
    HapticManager::I().Haptic("Soft");
    SFXManager::PlayAction("PutBack", 1, slot.position());
}

void CuePlayer::MoveRefused(SceneObject& run, glm::vec3 at) {
    ++played_;
    HapticManager::I().Haptic("Fail");
    // The sound comes from the place the cue names, but the shake is applied to the run itself.
    SFXManager::PlayAction("RefusedMove", 1, at);
    TapFeedback::Shake(run);
}

void CuePlayer::RunMoved(SceneObject& target) {
    ++played_;
    HapticManager::I().Haptic("Medium");
    SFXManager::PlayAction("Move", 1, target.position());
}

void CuePlayer::KeyLanded(glm::vec3 at) {
    ++played_;
    SFXManager::PlayAction("Land", 1, at);
}

void CuePlayer::LockFed(int count, glm::vec3 at) {
    ++played_;
    // Each lock a feed fills rings a step higher than the one before.
    SFXManager::PlayAction("Feed", count, at);
}

void CuePlayer::MergeLanded(glm::vec3 at) {
    ++played_;
    // The burst is raised 2 units above the landing point while the sound stays on it: a merge at
    // (1, 0, 3) bursts at (1, 2, 3).
    ParticleManager::I().PlayParticle(ParticleType::Merge, at + glm::vec3(0.f, 2.f, 0.f), nullptr);
    SFXManager::PlayAction("Merge", 1, at);
}

void CuePlayer::MergeReward(platform::Ref<SceneObject> place, int money, float delay) {
    ++played_;
    // The delay is handed on, not waited for here, so the cue counts as played before its pop-up
    // is due. The place travels as a Ref because its object may be gone by then.
    ParticleManager::spawnMergeRewardFeedback(place, money, delay);
}

void CuePlayer::Combo(int slots, int bonus, float delay, glm::vec3 at) {
    ++played_;
    // The sound is requested at once; only the pop-up gets the delay. The slot count serves twice,
    // as the sound's step and as the number handed to the pop-up.
    SFXManager::PlayAction("Combo", slots, at);
    ParticleManager::spawnComboFeedback(slots, bonus, delay);
}

void CuePlayer::KeyCleared(const Key& key) {
    ++played_;
    KeyVanish::Play(key);
}

void CuePlayer::PurchaseRefused(SceneObject& lock, int missing) {
    ++played_;
    TapFeedback::Shake(lock);
    SFXManager::PlayAction("RefusedPurchase", 1, lock.position());
    // The missing amount goes to the lock's own feedback, so the player gets a reason along with
    // the shake and the sound.
    TapFeedback::MissingMoney(lock, missing);
}

void CuePlayer::SlotBought(SceneObject& lock) {
    ++played_;
    // The sound does not depend on a particle manager, the bursts do. They differ only in z: a
    // lock at (4, 0, 1) gets them at z -1, 1 and 3, all at height 0.8.
    SFXManager::PlayAction("SlotBought", 1, lock.position());
    // A bought slot is celebrated along its length.
    if (ParticleManager* particles = ParticleManager::Existing())
        for (float along : {-2.0f, 0.0f, 2.0f})
            particles->PlayParticle(ParticleType::Unlock,
                                    lock.position() + glm::vec3(0.f, 0.8f, along), nullptr);
}

// ---- the economy ----

void CuePlayer::BoxOpening(glm::vec3 at) {
    ++played_;
    SFXManager::PlayAction("BoxOpen", 1, at);
}

void CuePlayer::BoxPaid(glm::vec3 at, int money) {
    ++played_;
    // The burst comes out of the box's mouth; the payout stands over the box, nearer the player
    // than its front, so no part of the box hides it as it grows.
    constexpr glm::vec3 kBurstOffset{0.0f, 1.0f, -0.3f};
    // Negative z leads towards the player: for a box at (0, 0, 5) the burst is at (0, 1, 4.7) and
    // the payout at (0, 1.4, 2.4).
    constexpr glm::vec3 kPayoutOffset{0.0f, 1.4f, -2.6f};
    // With no particle manager the payout is not shown, yet the cue is still counted.
    if (ParticleManager* particles = ParticleManager::Existing()) {
        particles->PlayParticle(ParticleType::Merge, at + kBurstOffset, nullptr);
        particles->PlayParticle(ParticleType::DollarExplode, at + kBurstOffset, nullptr);
        particles->ShowBoxPayout(at + kPayoutOffset, money);
    }
}

void CuePlayer::RewardCollected(BoxReward& reward, float money, glm::vec3 at) {
    ++played_;
    ParticleManager& particles = ParticleManager::I();
    // The flying image is tied to the reward and its money, while the burst and the sound use the
    // place given by the cue.
    particles.SpawnDollarImageForBoxReward(reward, money);
    particles.PlayParticle(ParticleType::DollarExplode, at, nullptr);
    SFXManager::PlayAction("Coin", 1, at);
}

void CuePlayer::CoinsSent(glm::vec3 from, float money) {
    ++played_;
    ParticleManager::I().FlyCoins(from, money);
}

void CuePlayer::LockOpened(glm::vec3 at) {
    ++played_;
    // Shares the merge burst, but exactly at the given place, without the 2-unit lift that
    // MergeLanded adds.
    ParticleManager::I().PlayParticle(ParticleType::Merge, at, nullptr);
}

// The cue brings no place, so the sound is played without one. The kind has no influence on it;
// the parameter is there to match the cue's signature.
void CuePlayer::NewKind(const KeyDataRef& kind) {
    ++played_;
    // The banner sounds the fanfare as it shows; without one the unlock still has its sound.
    if (!NewKindBanner::Existing()) SFXManager::PlayAction("KindUnlocked");
    (void)kind;
}
