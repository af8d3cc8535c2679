#pragma once

#include <optional>
#include <string>

#include "foundation/Singleton.h"
#include "platform/Physics.h"
#include "platform/Ref.h"

class KeySlot;

// Turns taps on the board into moves and holds the one selected key slot.
class InputManager : public Kestrune::Core::Singleton<InputManager> {
  public:
    static constexpr float kRayDistance = 400.f;

    platform::Ref<KeySlot> selectedKeySlot;
    int _layerMask = platform::Layers::kDefaultRaycastLayers;
    std::optional<platform::RaycastHit> hit;
    // The level's won or lost panel is up: the board behind it takes no taps (its panel grows in
    // over a few frames, and a press there belongs to the panel).
    bool heldByLevelPanel = false;

    void update() override;
    std::string describe() const override;

    void UnselectUncompletedKeySlot();
    void SetSelectedKeySlotUnSelect();
    void SetSelectedSlotNull();

  private:
    void CheckMerge(KeySlot& newSelectedKeySlot);
};
