#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
}
class BoxLock;
class KeySlot;

// While a run is lifted, lights the slots and the box locks that would take it, as the rules
// decide (the move rule for slots, the feed rule for locks); nothing is lit otherwise. It only
// reads the board and the box and shows a soft light under each target; taps stay the input
// manager's.
class DropTargetCue : public platform::Cloneable<DropTargetCue> {
  public:
    void update() override;
    void onDisable() override;
    std::string describe() const override;

    // What is lit now (tests and the dump read it): slots in board order, the standing box's
    // locks in lock order.
    const std::vector<int>& LitSlots() const { return litSlots_; }
    const std::vector<int>& LitLocks() const { return litLocks_; }

  private:
    // The light of a slot or lock, made the first time it is needed.
    static platform::SceneObject& SlotLight(KeySlot& slot);
    static platform::SceneObject& LockLight(BoxLock& lock);
    void Clear();

    std::vector<int> litSlots_, litLocks_;
    std::vector<platform::Ref<platform::SceneObject>> lights_;  // shown now
};
