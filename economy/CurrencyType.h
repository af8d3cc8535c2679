#pragma once

namespace CurrencySystem {

// Soft or hard money. The values are fixed: designer data refers to them.
enum class CurrencyType { Null = 0, Soft = 1, Hard = 2 };

}  // namespace CurrencySystem
