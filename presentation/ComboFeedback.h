#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Label;
}

// The "COMBO x" pop-up: grows, punches, waits, shrinks away and removes itself.
class ComboFeedback : public platform::Cloneable<ComboFeedback> {
  public:
    // Designer-set on the template.
    platform::Ref<platform::Label> comboText;
    glm::vec3 initScale{0.2f};
    float scaleTime = 0.25f;

    void SetComboText(int comboVal);
    void ScaleDownAnim();

    void start() override;
    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;
};
