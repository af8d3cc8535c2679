#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

// The "+amount" pop-up over a merged slot or, larger, an opened box: grows and rises, then shrinks
// away and removes itself. It goes by shrinking rather than fading, so its text keeps its
// contrast against the plate behind it for as long as it can be seen.
class MergeRewardFeedback : public platform::Cloneable<MergeRewardFeedback> {
  public:
    // Designer-set on the template.
    platform::Ref<platform::Image> moneyImage;
    platform::Ref<platform::Label> moneyText;
    glm::vec3 initScale{0.5f};
    float moveUpTime = 1.0f;
    float scaleUpTime = 0.3f;
    float shrinkTime = 0.4f;
    float shrinkDelay = 0.5f;
    float rise = 3.0f;  // how far it rises before it goes, world units

    void SetMoneyText(int _moneyVal);

    void start() override;
    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;

  private:
    void KeepOnScreen();
};
