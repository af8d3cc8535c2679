#pragma once

struct LaunchOptions;
class GameHost;

// Runs the game in a window until the player closes it; returns the process exit code.
// `host` is booted already (scene 0 loaded). The window front end honours the options it
// owns (--width, --height, --screenshot) and, for --autoplay, drives the game's policy through
// frontend/headless/PlayerInput like the headless run does.
int runWindowApp(const LaunchOptions& options, GameHost& host);
