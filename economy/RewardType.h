#pragma once

// Labels a reward for the designer; no rule reads it.
enum class RewardType { MoneyStack = 0, Gold = 1, Diamond = 2 };
