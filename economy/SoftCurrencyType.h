#pragma once

namespace CurrencySystem {

// Which soft currency. The values are fixed: designer data refers to them.
enum class SoftCurrencyType { Null = 0, Dollar = 1 };

}  // namespace CurrencySystem
