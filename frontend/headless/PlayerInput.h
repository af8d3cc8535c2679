#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/Autoplay.h"
#include "platform/Input.h"

namespace engine {
class InputState;
}
namespace platform {
class SceneObject;
}

// Plays the part of the player's finger and keyboard for scripts and autoplay: presses go into
// the engine's input state, so the game's own ray casts and widgets decide what they hit.
class PlayerInput final : public platform::AutoplayInput {
  public:
    explicit PlayerInput(engine::InputState& state) : state_(state) {}

    // The screen point (pixels, origin bottom-left) where the centre of the object's own box
    // collider projects through the main camera; nullopt with `why` set when it has none (naming
    // a child that has one) or it projects off screen.
    static std::optional<glm::vec2> tapPoint(const platform::SceneObject& object, std::string& why);
    // Top-left pixel coordinates (as screenshots count them) to bottom-left ones.
    static glm::vec2 fromTopLeft(glm::vec2 topLeft);
    static bool onScreen(glm::vec2 point);

    // The primary pointer goes down at `point` (bottom-left pixels); release() lifts it.
    void press(glm::vec2 point);
    void release();
    bool held() const { return held_; }
    // A key tap: down in the next frame, up in the one after.
    void pressKey(platform::KeyCode key);

    // platform::AutoplayInput: the release is left to the caller's next frame (see held()).
    bool tapObject(const platform::SceneObject& object) override;
    void tapScreen(glm::vec2 position) override { press(position); }
    bool clickButton(const platform::SceneObject& object) override;

  private:
    engine::InputState& state_;
    bool held_ = false;
    glm::vec2 heldAt_{0.0f};
};
