#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
class WorldText;
}  // namespace platform

class KeySlot;

// The lock over a locked key slot: bought with soft currency, one slot at a time in board order.
class KeySlotLock : public platform::Cloneable<KeySlotLock> {
  public:
    static constexpr float kShrinkScale = 0.61f;
    static constexpr float kShrinkDuration = 0.3f;

    bool isUnlocked = false;
    platform::Ref<KeySlot> keySlot;
    int unlockPrice = 0;
    platform::Ref<platform::SceneObject> lockImage;  // carries the lock's MeshRenderer
    platform::Ref<platform::WorldText> priceText;

    void SetPriceText();
    void SetLockImageAlphaFull();
    void Unlock();
    void SetKeySlotUnlockWithoutAnimation(bool isUnlocked);

    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;

  private:
    void SetKeySlotUnlockWithAnimation(bool isUnlocked);
};
