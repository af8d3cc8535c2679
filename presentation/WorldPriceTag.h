#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class MeshRenderer;
class WorldText;
}  // namespace platform

// A price printed in the world (on a slot's cover) with its coin: the coin shows only while
// the text is an amount, so a cover without a price carries no coin either.
class WorldPriceTag : public platform::Cloneable<WorldPriceTag> {
  public:
    platform::Ref<platform::WorldText> text;
    platform::Ref<platform::MeshRenderer> coin;

    void update() override;
    void onCloned(const platform::CloneMap& map) override;
};
