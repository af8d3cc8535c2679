#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace platform {

// Keyboard keys the game and the developer tools listen to.
enum class KeyCode {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Backquote,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
};

// Name of a key as scripts and designer data write it: "A", "Alpha1", "F5", "Space", "Backquote",
// "UpArrow"... "None" for KeyCode::None.
std::string_view keyCodeName(KeyCode code);
// The key of a name: exact names first, then ignoring case; "0".."9" also name the digit keys.
std::optional<KeyCode> keyCodeFromName(std::string_view name);

// One key going down, in the order it happened during the frame.
struct KeyEvent {
    KeyCode code = KeyCode::None;
};

// Pointer (mouse = finger) and keyboard, as snapshot at the start of the frame. "Down" and "Up"
// mean "went down / came up since the previous frame" and are true for exactly one frame.
class Input {
  public:
    virtual ~Input() = default;

    virtual bool pointerDown() const = 0;           // primary pointer went down this frame
    virtual bool pointerHeld() const = 0;           // primary pointer is down now
    virtual bool pointerUp() const = 0;             // primary pointer came up this frame
    virtual glm::vec2 pointerPosition() const = 0;  // pixels, origin bottom-left

    virtual bool keyDown(KeyCode code) const = 0;
    virtual bool keyHeld(KeyCode code) const = 0;
    virtual bool keyUp(KeyCode code) const = 0;
    virtual bool anyKeyDown() const = 0;
    // Keys that went down this frame, in order (for the debug overlay).
    virtual const std::vector<KeyEvent>& keyEvents() const = 0;
    // Text typed this frame (UTF-8).
    virtual const std::string& textInput() const = 0;
};

inline Input& input() {
    return *services().input;
}

}  // namespace platform
