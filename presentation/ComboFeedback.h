#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Label;
}

// The combo pop-up, "COMBO x4 +15" (the count and the bonus it pays): grows, punches, waits,
// shrinks away and removes itself.
class ComboFeedback : public platform::Cloneable<ComboFeedback> {
  public:
    // Designer-set on the template.
    platform::Ref<platform::Label> comboText;
    glm::vec3 initScale{0.2f};
    float scaleTime = 0.25f;
    float bannerWidth = 7.0f, bannerHeight = 1.8f;  // world units, at size 1
    // The size it is shown at: its growth, punch and shrink are in proportion.
    float size = 1.0f;

    void SetComboText(int comboVal, int bonus);
    // Shown at `s` from its first frame on.
    void SetSize(float s);
    void ScaleDownAnim();

    void start() override;
    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;
};
