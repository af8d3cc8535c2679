#pragma once

// A save folder whose player has finished the first-play tutorial, so that a game booted on
// it plays freely from the first tap (a fresh save starts the tutorial, which limits taps).
//
//     kktest::markTutorialCompleted(saveDir);             // before the game boots on saveDir
//     kktest::GameHarness game(kktest::GameHarness::afterTutorial());   // the same, booted

#include <filesystem>

#include "engine/EngineLog.h"
#include "engine/SqliteSaveStore.h"

namespace kktest {

// Writes the tutorial's completion flag into the save store of the folder (made if need be).
// Nothing else of the save changes: the board and balances stay those of a fresh game.
inline void markTutorialCompleted(const std::filesystem::path& saveDir) {
    std::filesystem::create_directories(saveDir);
    engine::EngineLog log(false);
    engine::SqliteSaveStore store(saveDir, log);
    store.saveBool("isOnboardCompleted", true);
}

}  // namespace kktest
