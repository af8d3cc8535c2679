#pragma once

namespace Managers {

// The UI manager's state; each value stands for a set of shown and hidden panels.
enum class UIState : int { Init = 0, Playing = 1, Won = 2, Lost = 3 };

}  // namespace Managers
