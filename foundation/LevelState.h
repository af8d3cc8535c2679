#pragma once

namespace Managers {

// The level manager's state.
enum class LevelState : int { Init = 0, Started = 1, Won = 2, Lost = 3 };

}  // namespace Managers
