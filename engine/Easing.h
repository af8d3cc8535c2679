#pragma once

#include "platform/Tweens.h"

namespace engine {

// Eased progress for progress t in [0, 1]. The ends are exact (0 -> 0, 1 -> 1) for every ease, so
// a tween lands exactly on its target; Back and Elastic overshoot in between.
float ease(platform::Ease kind, float t);

}  // namespace engine
