#pragma once

#include <string>

#include "board/KeyLock.h"
#include "economy/BoxLockData.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
class MeshRenderer;
class WorldText;
}  // namespace platform
class Box;

// One lock of a box: wants one key kind and shows its number. When its key lands, the body
// drops, the key turns and the lock vanishes with it.
class BoxLock : public platform::Cloneable<BoxLock, KeyLock> {
  public:
    static constexpr float kOpenDuration = 0.2f;
    static constexpr float kBodyDropY = -1.3f;

    BoxLockDataRef boxLockData;
    platform::Ref<Box> myBox;
    platform::Ref<platform::SceneObject> keyTransform;  // an arriving key becomes its child

    // Designer-set parts of the lock template.
    void SetParts(platform::Ref<platform::SceneObject> body,
                  platform::Ref<platform::MeshRenderer> renderer,
                  platform::Ref<platform::WorldText> text) {
        lockBody = std::move(body);
        meshRenderer = std::move(renderer);
        boxLockText = std::move(text);
    }
    platform::Ref<platform::SceneObject> GetLockBody() const { return lockBody; }
    platform::Ref<platform::MeshRenderer> GetMeshRenderer() const { return meshRenderer; }
    platform::Ref<platform::WorldText> GetBoxLockText() const { return boxLockText; }

    void SetBoxLockData(Box& _box, BoxLockDataRef _boxLockData);
    // The opening animation, played when the lock's key has landed.
    void MoveBodyMeshAndRotateKey();

    // The key place (the lock itself without one); the box's count of locks fed in a row; the
    // opening, and the box's on the feed's last key once every lock is filled.
    platform::SceneObject& KeyPlace() override;
    int KeyFed() override;
    void KeySettled(bool isLast) override;

    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;

  private:
    void SetBoxLockMaterial();
    void SetText();
    void SetBox(Box& _box);

    platform::Ref<platform::SceneObject> lockBody;
    platform::Ref<platform::MeshRenderer> meshRenderer;
    platform::Ref<platform::WorldText> boxLockText;
};
