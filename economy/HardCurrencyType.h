#pragma once

namespace CurrencySystem {

// Which hard currency. The values are fixed: designer data refers to them.
enum class HardCurrencyType { Null = 0, Gem = 1 };

}  // namespace CurrencySystem
