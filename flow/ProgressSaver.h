#pragma once

// Saves what the game otherwise saves only when the app is paused or quits (the board, the key
// progression, the box sequence, the level counters), so a scene load loses nothing the
// player has paid for since the last pause.
class ProgressSaver {
  public:
    static void SaveBeforeSceneLoad();
};
