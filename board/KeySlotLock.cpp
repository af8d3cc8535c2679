/*
 * Sells a locked slot and clears its lock away. Unlock first asks the game model for a verdict;
 * once accepted, it marks slot and lock as bought, takes the price, saves and starts the shrink
 * tween. The lock object is switched off only when that tween completes, so the slot already
 * counts as unlocked while its lock is still shrinking.
 */
#include "board/KeySlotLock.h"

#include "board/BoardCues.h"
#include "board/Grid.h"
#include "board/KeySlot.h"
#include "economy/CurrencyManager.h"
#include "foundation/ProgressEvents.h"
#include "model/GameModel.h"
#include "model/GameSave.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Tweens.h"
#include "rules/SlotPurchase.h"

void KeySlotLock::SetPriceText() {
    if (platform::WorldText* label = priceText.get()) label->setText(std::to_string(unlockPrice));
}

void KeySlotLock::SetLockImageAlphaFull() {
    platform::SceneObject* image = lockImage.get();
    if (!image) return;
    if (auto* renderer = image->getComponent<platform::MeshRenderer>()) {
        for (auto& material : renderer->materials()) material.color.w = 1.f;
    }
}

void KeySlotLock::Unlock() {
    Grid& grid = Grid::I();
    KeySlot* slot = keySlot.get();
    // The lock's own flag is set on purchase, so a second tap during the shrink ends here and
    // charges nothing.
    if (!slot || isUnlocked) return;

    auto& currencies = CurrencySystem::CurrencyManager::I();
    auto* dollar = currencies.GetCurrencySO(CurrencySystem::CurrencyType::Soft,
                                            CurrencySystem::SoftCurrencyType::Dollar,
                                            CurrencySystem::HardCurrencyType::Null);
    if (!dollar) return;
    const int index = grid.IndexOfKeySlot(*slot);
    // Bought: the slot, the price paid and the board are saved as one. The price is the
    // designer's for this slot (the label only shows it).
    platform::SaveTransaction transaction;
    const rules::Verdict verdict = GameModel::I().Apply(rules::Action::BuySlot(index)).verdict;
    // Only a shortage of money gets a cue, with the missing sum; any other refusal ends silently
    // below.
    if (verdict.kind == rules::Verdict::Kind::ShortOfMoney) {
        BoardCues::OnPurchaseRefused(object(), verdict.missing);
        return;
    }
    if (!verdict.Accepted()) return;
    slot->isUnlocked = true;
    isUnlocked = true;
    currencies.DecreaseAmount(*dollar, static_cast<float>(unlockPrice));
    GameSave::SaveAction();
    SetKeySlotUnlockWithAnimation(true);
    BoardCues::OnSlotBought(object());
    ProgressEvents::OnSlotBought(index);
}

// Also the last step of the animated path. Passing false closes the slot and shows the lock object
// again, while the lock's own isUnlocked stays as it was.
void KeySlotLock::SetKeySlotUnlockWithoutAnimation(bool _isUnlocked) {
    if (KeySlot* slot = keySlot.get()) slot->isUnlocked = _isUnlocked;
    Grid::I().SetFirstLockedKeySlotPrice();
    BoardCues::OnFreeBlanksChanged();
    object().setActive(!_isUnlocked);
}

void KeySlotLock::SetKeySlotUnlockWithAnimation(bool _isUnlocked) {
    // The tween can outlive the lock, so its callback holds a Ref and does nothing once the lock
    // is gone.
    platform::Ref<KeySlotLock> self = ref<KeySlotLock>();
    platform::tweens()
        .scale(object(), glm::vec3(kShrinkScale), kShrinkDuration)
        .setEase(platform::Ease::InBack)
        .onComplete([self, _isUnlocked] {
            if (self) self->SetKeySlotUnlockWithoutAnimation(_isUnlocked);
        });
}

void KeySlotLock::onCloned(const platform::CloneMap& map) {
    keySlot = map.remap(keySlot);
    lockImage = map.remap(lockImage);
    priceText = map.remap(priceText);
}

std::string KeySlotLock::describe() const {
    return (isUnlocked ? "bought, price " : "price ") + std::to_string(unlockPrice);
}
