#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

// How `expect` compares a value of the state with the expected one.
enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

// One line of a script, checked when the script is read so a bad line stops the run before
// the game starts.
struct ScriptCommand {
    enum class Kind {
        Frames,
        Wait,
        Tap,
        TapAt,
        Click,
        Key,
        Type,
        Slide,
        Pause,
        Resume,
        Quit,
        Dump,
        Expect
    };

    Kind kind = Kind::Frames;
    int line = 0;              // 1-based line in the file
    std::string text;          // the line as written, for messages
    long long frames = 0;      // frames
    double seconds = 0.0;      // wait
    std::string name;          // tap, click, key, type, slide (object or key name); dump (file)
    std::string typed;         // type: the text that goes into the field
    double sliderValue = 0.0;  // slide
    glm::vec2 point{0.0f};     // tap-at: pixels, origin top-left
    std::string path;          // expect
    CompareOp op = CompareOp::Equal;
    nlohmann::json value;  // expect
};
