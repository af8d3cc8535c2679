#pragma once

#include "frontend/headless/GameBoot.h"

struct LaunchOptions;
class GameHost;

// Runs the game in a window until the player closes it; returns the process exit code.
// The window opens while `boot` boots the game; `host` is set to the booted host once it is
// there (left null when the game could not start). The window front end honours the options it
// owns (--width, --height, --screenshot) and, for --autoplay, drives the game's policy through
// frontend/headless/PlayerInput like the headless run does.
int runWindowApp(const LaunchOptions& options, GameBoot& boot, GameHost*& host);

// What the boot thread does with the game before the window takes it (see
// WindowRun::settleWhileOpening).
GameBoot::Settle windowSettle(const LaunchOptions& options, bool scripted);
