#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "frontend/headless/GameBoot.h"
#include "frontend/headless/ScriptParser.h"

struct LaunchOptions;
class GameBoot;
class GameHost;

// The window front end's run: opens the game window and plays until the player closes it (or
// the run's bound, the script's end, the autoplay policy's end), then closes the app so the
// game saves. Interactive play follows the clock (vsync, or paced to the screen's target rate)
// and stops while the window is in the background; bounded, scripted and autoplay runs use the
// fixed step, so they replay exactly as headless ones do. With --screenshot the last frame is
// saved as PNG, and in a script every `dump` saves one beside it.
class WindowRun {
  public:
    // The exit code. The window opens while `boot` boots the game, and `host` is set to the
    // booted host (null when the game could not start). A window that cannot open falls back
    // to the headless run with a message, unless a screenshot was asked for.
    static int run(const LaunchOptions& options, GameBoot& boot, GameHost*& host,
                   const std::optional<ParsedScript>& script, std::ostream& out, std::ostream& err);

    // What the boot thread does for a window run before the window takes the game: the frames
    // up to the first picture (scene 0 loading the board's scene, the board filling), stepped
    // as the window would step them, so the window's first frame shows the board at once.
    // Empty for scripted and autoplay runs, which drive every frame themselves.
    static GameBoot::Settle settleWhileOpening(const LaunchOptions& options, bool scripted);

    // Where the screenshot of a script's `dump NAME` goes: beside `shot`, named after both.
    static std::filesystem::path screenshotForDump(const std::filesystem::path& shot,
                                                   const std::string& dumpName, int dumpIndex);
};
