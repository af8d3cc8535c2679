/*
 * Carries out a parsed script command by command against the game host and stops at the first
 * error. Commands report back through a string: empty means the command ran, anything else ends
 * the run, and run() puts the source and line in front of it. Those that need game time go through
 * frames(), which advances the host and watches for an interrupt, the frame bound and the game
 * quitting. Input that a player could try in vain leaves a note and the script goes on.
 * Consecutive expectations share one cached state.
 */
#include "frontend/headless/ScriptRunner.h"

#include <cmath>
#include <ostream>

#include "engine/Utf8.h"
#include "frontend/headless/Expectation.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/PlayerInput.h"
#include "platform/Input.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

namespace {

std::string quoted(const std::string& s) {
    std::string out = "'";
    out += engine::Utf8::excerpt(s);
    out += "'";
    return out;
}

std::string describePoint(glm::vec2 p) {
    std::string s = "(";
    s += std::to_string(std::lround(p.x));
    s += ", ";
    s += std::to_string(std::lround(p.y));
    s += ")";
    return s;
}

// The commands that are the player's hand on the screen or the keys.
bool playerInput(ScriptCommand::Kind kind) {
    using Kind = ScriptCommand::Kind;
    return kind == Kind::Tap || kind == Kind::TapAt || kind == Kind::Click || kind == Kind::Key ||
           kind == Kind::Type || kind == Kind::Slide;
}

}  // namespace

ScriptResult ScriptRunner::run(const ParsedScript& script) {
    ScriptResult result;
    source_ = script.source;
    // A script with a parse error runs none of its commands, not even the ones before the bad
    // line.
    if (!script.ok()) {
        result.passed = false;
        result.failure = script.error;
        return result;
    }
    for (size_t i = 0; i < script.commands.size(); ++i) {
        const ScriptCommand& c = script.commands[i];
        std::string error = runCommand(c, result);
        // Looks for a quit the game asked for itself. The script's own quit has already set
        // result.quit, and a command that failed keeps its own error.
        if (error.empty() && !result.quit && host_.engine().quitRequested()) {
            // The game closed itself; what follows cannot run, so the run does not count as passed.
            host_.quit();
            result.quit = true;
            // If the game quits during the third of five commands, i is 2 and 5 - 2 - 1 = 2
            // commands are reported as not run. A quit during the last command leaves nothing
            // undone, so the run still passes.
            if (i + 1 < script.commands.size())
                error = "the game quit; " + std::to_string(script.commands.size() - i - 1) +
                        " later command(s) did not run";
        }
        if (!error.empty()) {
            result.passed = false;
            result.failure = script.source + ":" + std::to_string(c.line) + ": " + error;
            return result;
        }
        // Reached only without an error, so a failing command is not counted.
        ++result.commandsRun;
        if (result.quit) break;
    }
    return result;
}

// Advances the game by up to count frames; zero runs none. An error comes back only when the host
// refuses a frame.
std::string ScriptRunner::frames(long long count) {
    for (long long i = 0; i < count; ++i) {
        if (!host_.frame()) {
            if (host_.stopRequested()) return "interrupted";
            return "the run's bound of " + std::to_string(host_.frameLimit().value_or(0)) +
                   " frames was reached";
        }
        // A quit by the game ends the loop early without an error; run() sees the same request
        // afterwards and decides whether commands were lost.
        if (host_.engine().quitRequested()) return {};
    }
    return {};
}

// The press gets a frame of its own before the release, so the game sees the pointer down in one
// frame and up in the next.
std::string ScriptRunner::pressAndRelease(glm::vec2 point) {
    input_.press(point);
    std::string error = frames(1);
    // Lifted even when the frame failed, so the pointer is not left held; the second frame then
    // does not run.
    input_.release();
    if (error.empty()) error = frames(1);
    return error;
}

std::string ScriptRunner::runCommand(const ScriptCommand& c, ScriptResult& result) {
    using Kind = ScriptCommand::Kind;
    // Even a dump drops the cached state: it consumes log lines, so the next expectation has to
    // see the log start after them.
    if (c.kind != Kind::Expect) state_.reset();  // it may change what the state holds
    if (host_.paused() && playerInput(c.kind)) {
        // As in the window, an app in the background hears nothing of the player; the frames a
        // tap or key takes still run.
        notes_ << source_ << ":" << c.line
               << ": the app is in the background (pause); the player's input reached nothing\n";
        if (c.kind == Kind::Tap || c.kind == Kind::TapAt || c.kind == Kind::Key) return frames(2);
        return {};
    }
    switch (c.kind) {
        case Kind::Frames:
            return frames(c.frames);
        case Kind::Wait:
            // Rounds to the nearest frame: with a step of 1/60 s, 0.5 s gives 30 frames, while
            // 0.005 s comes to 0.3 and runs none.
            return frames(std::llround(c.seconds / host_.options().fixedStep));
        case Kind::Tap: {
            platform::SceneObject* object = platform::scenes().findObject(c.name);
            if (!object) return "no active object named " + quoted(c.name);
            std::string why;
            auto point = PlayerInput::tapPoint(*object, why);
            if (!point) return "cannot tap " + quoted(c.name) + ": " + why;
            return pressAndRelease(*point);
        }
        case Kind::TapAt: {
            // Converted before the check because onScreen and press work from the bottom left; the
            // message still quotes the point as the script wrote it.
            const glm::vec2 point = PlayerInput::fromTopLeft(c.point);
            if (!PlayerInput::onScreen(point))
                return "point " + describePoint(c.point) + " is outside the " +
                       std::to_string(platform::screen().width()) + "x" +
                       std::to_string(platform::screen().height()) + " screen";
            return pressAndRelease(point);
        }
        case Kind::Click: {
            platform::SceneObject* object = platform::scenes().findObject(c.name);
            if (!object) return "no active object named " + quoted(c.name);
            auto* button = object->getComponent<platform::Button>();
            if (!button) return quoted(c.name) + " has no Button";
            // A missing object or Button fails the script, but a button that refuses the click
            // only leaves a note.
            if (!platform::ui().click(*button))
                notes_ << source_ << ":" << c.line << ": the button " << quoted(c.name)
                       << " cannot be clicked now (not interactable or "
                       << "not shown); nothing happened\n";
            return {};
        }
        case Kind::Key: {
            const platform::KeyCode key = *platform::keyCodeFromName(c.name);
            input_.pressKey(key);
            return frames(2);  // down, then up
        }
        case Kind::Type: {
            platform::SceneObject* object = platform::scenes().findObject(c.name);
            if (!object) return "no active object named " + quoted(c.name);
            auto* field = object->getComponent<platform::InputField>();
            if (!field) return quoted(c.name) + " has no InputField";
            if (!field->interactable() || !field->isActiveAndEnabled()) {
                notes_ << source_ << ":" << c.line << ": the input field " << quoted(c.name)
                       << " cannot be typed into now (not interactable or not shown); nothing "
                          "happened\n";
                return {};
            }
            // As a player: focus the field, type for a frame, then end the edit.
            platform::ui().focus(field);
            field->setText(c.typed);
            std::string error = frames(1);
            // The frame may have moved the focus or removed the field, so the pointer is only
            // compared here, and focus the game gave to something else is kept.
            if (platform::ui().focusedField() == field) platform::ui().focus(nullptr);
            return error;
        }
        case Kind::Slide: {
            platform::SceneObject* object = platform::scenes().findObject(c.name);
            if (!object) return "no active object named " + quoted(c.name);
            auto* slider = object->getComponent<platform::Slider>();
            if (!slider) return quoted(c.name) + " has no Slider";
            if (!slider->interactable() || !slider->isActiveAndEnabled()) {
                notes_
                    << source_ << ":" << c.line << ": the slider " << quoted(c.name)
                    << " cannot be moved now (not interactable or not shown); nothing happened\n";
                return {};
            }
            slider->setValue(
                static_cast<float>(c.sliderValue));  // through its listeners, clamped to its range
            return {};
        }
        case Kind::Pause:
            host_.pause(true);
            return {};
        case Kind::Resume:
            host_.pause(false);
            return {};
        case Kind::Quit:
            host_.quit();
            // Makes run() stop after this command. Commands after a scripted quit are skipped
            // without failing the run.
            result.quit = true;
            return {};
        case Kind::Dump: {
            if (c.name == "-") {
                out_ << StateDump::text(host_.stateDump().build(true), 2) << "\n";
                return {};
            }
            std::string error;
            // The returned bool is not needed: error stays empty on success, which is what run()
            // tests.
            host_.stateDump().writeFile(c.name, error);
            return error;
        }
        case Kind::Expect: {
            // Built without consuming the log, so lines an expectation looked at still appear in
            // the next dump.
            if (!state_) state_ = host_.stateDump().build(false);
            ExpectationResult r = Expectation::check(*state_, c.path, c.op, c.value);
            if (r.passed) {
                ++result.expectationsPassed;
                return {};
            }
            return std::string("expectation failed: ") + engine::Utf8::excerpt(c.text) +
                   "\n  expected: " + engine::Utf8::excerpt(c.path) + " " +
                   ScriptParser::opText(c.op) + " " +
                   engine::Utf8::excerpt(StateDump::text(c.value)) + "\n  actual:   " + r.actual;
        }
    }
    return "unhandled command";
}
