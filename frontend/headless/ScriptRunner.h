#pragma once

#include <glm/glm.hpp>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "frontend/headless/ScriptParser.h"

class GameHost;
class PlayerInput;

// How a script run ended.
struct ScriptResult {
    bool passed = true;   // every command ran and every expectation held
    std::string failure;  // "<source>:<line>: ..." when it did not
    int commandsRun = 0;
    int expectationsPassed = 0;
    bool quit = false;  // the run ended with `quit` (or the game quitting)
};

// Runs the commands of a script against the game, in order, stopping at the first failure:
//   frames N        run N frames
//   wait SECONDS    run SECONDS / (1/60) frames (real seconds of fixed-step frames)
//   tap NAME        press where the collider of the first active object NAME projects, then
//                   release (two frames)
//   tap-at X Y      press at a pixel (origin top-left), then release (two frames)
//   click NAME      click the Button of the first active object NAME (no frame)
//   key NAME        press a key, then release it (two frames)
//   pause / resume  the app is paused / resumed
//   quit            the app closes; the run ends
//   dump FILE       write the state as JSON ("-": standard output)
//   expect PATH OP VALUE   check one value of the state
class ScriptRunner {
  public:
    // `out` takes dumps to standard output; `notes` takes remarks such as a click that did
    // nothing because the button was not interactable.
    ScriptRunner(GameHost& host, PlayerInput& input, std::ostream& out, std::ostream& notes)
        : host_(host), input_(input), out_(out), notes_(notes) {}

    ScriptResult run(const ParsedScript& script);

  private:
    // Empty when the command ran; otherwise what went wrong (without the line prefix).
    std::string runCommand(const ScriptCommand& command, ScriptResult& result);
    std::string frames(long long count);
    std::string pressAndRelease(glm::vec2 point);

    GameHost& host_;
    PlayerInput& input_;
    std::ostream& out_;
    std::ostream& notes_;
    std::string source_;
    // The state the expectations since the last other command look at: built once for a run of
    // them, since nothing changes it between them.
    std::optional<nlohmann::json> state_;
};
