#pragma once

#include <memory>
#include <string>

#include "economy/RewardType.h"

namespace platform {
class SceneObject;
}

// One reward kind: its label and the template object (carrying a BoxReward) copied into boxes.
struct BoxRewardData {
    std::string name;
    RewardType rewardType = RewardType::MoneyStack;
    std::shared_ptr<platform::SceneObject> boxReward;
};

using BoxRewardDataRef = std::shared_ptr<const BoxRewardData>;
