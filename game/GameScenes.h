#pragma once

namespace platform {
class Scenes;
}

// Registers every scene of the game by build index: 0 the start scene of the analytics and
// remote-configuration service, 1 the managers scene, 2 the game scene, then level scenes.
// The host calls it once per session, before it loads build index 0. Implemented in
// game/GameScenes.cpp (the host falls back to an empty scene while that file does not exist).
void registerGameScenes(platform::Scenes& scenes);

// The exit status of a start stopped by wrong designer data.
inline constexpr int kExitContentError = 3;
