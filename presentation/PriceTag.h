#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

// A price on a button: the coin and the amount side by side, a small even gap between them and
// the pair centred; a price that is no amount ("FREE") stands alone, without a coin. Follows
// whatever text the label is given.
class PriceTag : public platform::Cloneable<PriceTag> {
  public:
    static constexpr float kDigitWidth = 0.62f;  // of the font size, for bold text
    static constexpr float kGap = 0.2f;          // of the coin's size

    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Label> text;

    void update() override;
    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;

  private:
    std::string laidOut_;
    bool done_ = false;
};
