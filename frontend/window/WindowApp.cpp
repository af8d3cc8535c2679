/*
 * Parses the key script, if one is given, and passes it with the boot to WindowRun, which does the
 * actual run.
 */
#include "frontend/window/WindowApp.h"

#include <iostream>
#include <optional>

#include "frontend/headless/GameBoot.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/LaunchOptions.h"
#include "frontend/headless/ScriptParser.h"
#include "frontend/window/WindowRun.h"

int runWindowApp(const LaunchOptions& options, GameBoot& boot, GameHost*& host) {
    std::optional<ParsedScript> script;
    if (!options.script.empty()) {
        // Parsed before the window is opened, so a bad script ends the run at once and leaves host
        // untouched.
        script = ScriptParser::parseFile(options.script);
        if (!script->ok()) {
            std::cerr << "kestrune-keys: " << script->error << "\n";
            return 2;
        }
    }
    return WindowRun::run(options, boot, host, script, std::cout, std::cerr);
}

GameBoot::Settle windowSettle(const LaunchOptions& options, bool scripted) {
    return WindowRun::settleWhileOpening(options, scripted);
}
