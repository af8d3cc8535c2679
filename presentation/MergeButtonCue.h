#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Image;
class Label;
class SceneObject;
}  // namespace platform

// Tells the player when to press merge: while a slot of the board is complete the merge
// button pulses and carries a badge with the number of complete slots; with none it rests,
// a little dimmed (it still takes presses). It only reads the grid; the button's click stays
// the grid's merge.
class MergeButtonCue : public platform::Cloneable<MergeButtonCue> {
  public:
    static constexpr float kPulsePeriod = 0.9f;   // seconds
    static constexpr float kPulseGrowth = 0.07f;  // of the button's size, at the peak

    void start() override;
    void update() override;
    void onDisable() override;
    std::string describe() const override;

    // The badge, made at start (tests and the window read it).
    platform::Ref<platform::SceneObject> badge;
    platform::Ref<platform::Label> badgeText;

  private:
    void Show(int complete);

    platform::Ref<platform::Image> face_;
    glm::vec4 faceColor_{1.0f};
    int shown_ = -1;
    float phase_ = 0.0f;
};
