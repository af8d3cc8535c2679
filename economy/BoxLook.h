#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
class WorldText;
}  // namespace platform

// The box as the player sees it once it is filled: its locks stand centred in even rows
// (however many the box got) and its money is printed on the lid. Runs at the box's start,
// after the generator has put the locks in; it moves lock places only, never a lock's data.
// As locks open they leave the row, and the others slide together to stand centred again.
class BoxLook : public platform::Cloneable<BoxLook> {
  public:
    static constexpr float kCloseUpSeconds = 0.35f;

    platform::Ref<platform::WorldText> moneyText;  // designer-set on the template

    // The lock in `leaving` has opened and goes: the locks left slide to their centred places.
    void CloseUp(const platform::SceneObject* leaving);

    void start() override;
    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;

  private:
    // The lock places holding a lock, in their order, leaving out `leaving`.
    std::vector<platform::SceneObject*> Filled(const platform::SceneObject* leaving) const;
    float FrontHeight() const;
};
