#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace engine {

// The pointer and keyboard. Front ends and tests feed events at any time between frames; the
// engine's frame stage 2 folds everything fed since the previous frame into the frame's state,
// so "went down" and "came up" hold for exactly one frame even when a press and its release
// arrive together (a quick tap).
class InputState final : public platform::Input {
  public:
    struct PointerEvent {
        enum class Kind { Press, Release, Move };
        Kind kind;
        glm::vec2 position;
    };

    // Feeding (pixels, origin bottom-left).
    void pressPointer(glm::vec2 position);
    void releasePointer(glm::vec2 position);
    void movePointer(glm::vec2 position);
    // A key tap: down in the next frame, up in the one after.
    void pressKey(platform::KeyCode code);
    // A key held until released (window key events).
    void holdKey(platform::KeyCode code);
    void releaseKey(platform::KeyCode code);
    void typeText(const std::string& text);
    // Lets go of everything held (the window lost focus).
    void releaseAll();

    // Frame stage 2.
    void snapshot();
    // Pointer events of this frame, in order (the UI system routes them).
    const std::vector<PointerEvent>& framePointerEvents() const { return framePointer_; }

    // platform::Input
    bool pointerDown() const override { return pointerDown_; }
    bool pointerHeld() const override { return pointerHeld_; }
    bool pointerUp() const override { return pointerUp_; }
    glm::vec2 pointerPosition() const override { return pointerPosition_; }
    bool keyDown(platform::KeyCode code) const override { return flag(down_, code); }
    bool keyHeld(platform::KeyCode code) const override { return flag(held_, code); }
    bool keyUp(platform::KeyCode code) const override { return flag(up_, code); }
    bool anyKeyDown() const override { return !keyEvents_.empty(); }
    const std::vector<platform::KeyEvent>& keyEvents() const override { return keyEvents_; }
    const std::string& textInput() const override { return frameText_; }

  private:
    static constexpr int kKeyCount = static_cast<int>(platform::KeyCode::RightAlt) + 1;
    using KeyFlags = std::array<bool, kKeyCount>;
    static bool flag(const KeyFlags& f, platform::KeyCode code) {
        const int i = static_cast<int>(code);
        return i > 0 && i < kKeyCount && f[i];
    }
    struct KeyChange {
        platform::KeyCode code;
        enum class Kind { Tap, Hold, Release } kind;
    };

    std::vector<PointerEvent> pendingPointer_;
    std::vector<KeyChange> pendingKeys_;
    std::string pendingText_;

    std::vector<PointerEvent> framePointer_;
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    glm::vec2 pointerPosition_{0.0f};
    bool pointerHeldLatest_ = false;  // after all fed events, for releaseAll

    KeyFlags down_{};
    KeyFlags held_{};
    KeyFlags up_{};
    std::vector<platform::KeyCode> tappedLastFrame_;
    std::vector<platform::KeyEvent> keyEvents_;
    std::string frameText_;
};

}  // namespace engine
