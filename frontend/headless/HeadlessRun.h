#pragma once

#include <iosfwd>
#include <optional>

#include "frontend/headless/ScriptParser.h"

struct LaunchOptions;
class GameHost;

// The headless front end: runs a booted game at the fixed step until the run's bound, the end
// of the script, the autoplay policy's end, or an interrupt (Ctrl-C), then closes the app so
// the game saves. Unbounded plain runs keep to real time; every other run goes flat out.
class HeadlessRun {
  public:
    // Returns the process exit code. `script` is the already-read --script, if any.
    static int run(const LaunchOptions& options, GameHost& host,
                   const std::optional<ParsedScript>& script, std::ostream& out, std::ostream& err);
};
