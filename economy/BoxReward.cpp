/*
 * Describes a reward by its kind's name, or "no kind" when the weak link is unset or expired.
 */
#include "economy/BoxReward.h"

std::string BoxReward::describe() const {
    const BoxRewardDataRef data = boxRewardData.lock();
    return data ? data->name : std::string("no kind");
}
