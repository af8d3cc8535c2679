#pragma once

#include <memory>
#include <string>

#include "economy/BoxRewardData.h"
#include "platform/Component.h"

// A reward object inside a box. Knows the reward kind it was made from, so the box can be saved.
class BoxReward : public platform::Cloneable<BoxReward> {
  public:
    // Weak: the kind's template carries this component, so a strong link would keep itself alive.
    std::weak_ptr<const BoxRewardData> boxRewardData;

    std::string describe() const override;
};
