#pragma once

#include <functional>

namespace rules {

// The game's one random source: a whole number in [low, high).
using RandomRange = std::function<int(int low, int high)>;

}  // namespace rules
