#pragma once

namespace Managers {

// The game manager's state. The second value is spelled with a dotless i (U+0131).
enum class GameState : int { Init = 0, Playıng = 1, Paused = 2, Finished = 3 };

}  // namespace Managers
