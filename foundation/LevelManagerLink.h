#pragma once

#include <functional>

namespace Kestrune::SaveManager {

// How the save facade reaches the level manager, which belongs to the game-flow code. That
// code connects two calls that act on the live level manager and answer false when none is
// alive (so nothing is created from here):
//     LevelManagerLink::Connect(
//         [] { auto* lm = LevelManager::Existing(); if (lm) lm->LoadValues(); return lm != nullptr;
//         },
//         [] { auto* lm = LevelManager::Existing(); if (lm) lm->SaveValues(); return lm != nullptr;
//         });
// Until it is connected, the facade's load and save of the level counters are skipped.
class LevelManagerLink {
  public:
    using Call = std::function<bool()>;

    static void Connect(Call loadValues, Call saveValues);
    static void Disconnect();
    static bool Connected();

    // False when not connected or no level manager is alive; then nothing was done.
    static bool LoadValues();
    static bool SaveValues();
};

}  // namespace Kestrune::SaveManager
