#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "board/KeyData.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
class MeshRenderer;
class WorldText;
}  // namespace platform

class KeySlot;
class KeyLock;

// The numbered piece the player moves. It sits as the child of one key blank of its slot,
// except while it flies to another blank, into a box lock, or is being re-seated.
class Key : public platform::Cloneable<Key> {
  public:
    // Where a lifted run stands from its blanks: a little up and towards the player, so it
    // stands out without covering the number of the key beneath it, nor, at the far end of a
    // front-row slot, the back row's numbers.
    static constexpr glm::vec3 kLift{0.f, 0.9f, -0.35f};

    KeyDataRef keyData;
    platform::Ref<KeySlot> keySlot;
    platform::Ref<platform::WorldText> frontFaceText;     // the number on the key
    platform::Ref<platform::MeshRenderer> _meshRenderer;  // two material slots: outside, inside

    // Gives the key its kind and joins it to the slot's keys list.
    void SetKeyData(KeyDataRef _keyData, KeySlot& _keySlot);
    void SetKeySlot(KeySlot& _keySlot);

    // Flies into a blank of `selectedKeySlot`'s target (already moved into its keys list).
    void GoNewTargetBlank(KeySlot& selectedKeySlot, platform::SceneObject& newParentBlank,
                          bool isLast);
    // Flies into a box lock's key place.
    void GoLock(KeySlot& selectedKeySlot, KeyLock& boxLock, bool isLast);
    // Lifts the key 1.5 units to show it is picked up.
    void SelectedAnimation();
    // Drops the key back onto its blank; the last one frees its slot.
    void UnSelectedAnimation(bool isLast);
    // One merge flight onto the bottom key of the slot's run; the last produces the next kind.
    void GoLastSelectedKey(bool isLastKey, bool isLastMergedKeySlot);

    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;

  private:
    void SetKeyMaterials();
    void SetText();
    void DestroyToMerge(Key& key);
    void KillTween();
};
