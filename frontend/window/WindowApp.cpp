#include "frontend/window/WindowApp.h"

#include <iostream>
#include <optional>

#include "frontend/headless/GameHost.h"
#include "frontend/headless/LaunchOptions.h"
#include "frontend/headless/ScriptParser.h"
#include "frontend/window/WindowRun.h"

int runWindowApp(const LaunchOptions& options, GameHost& host) {
    std::optional<ParsedScript> script;
    if (!options.script.empty()) {
        script = ScriptParser::parseFile(options.script);
        if (!script->ok()) {
            std::cerr << "kestrune-keys: " << script->error << "\n";
            return 2;
        }
    }
    return WindowRun::run(options, host, script, std::cout, std::cerr);
}
