#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "frontend/headless/PlayerInput.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "support/TestEngine.h"

namespace kktest {

// One test scene played like a session of the game: built at start, rebuilt on relaunch on
// the same save folder, with taps made as the player makes them (through the main camera
// onto the object's collider, press then release a frame later).
class SceneSession {
  public:
    // Builds the scene at build index 0 and runs its first frame (the starts).
    void start(std::string name, platform::SceneBuilder builder) {
        app_.addScene(0, std::move(name), std::move(builder));
        begin();
    }
    // A new session on the same save folder, with the same scene.
    void relaunch() {
        input_.reset();
        app_.relaunch();
        begin();
    }

    engine::Engine& engine() { return app_.engine(); }
    engine::Engine* operator->() { return &app_.engine(); }

    bool tap(const std::string& objectName) {
        platform::SceneObject* object = platform::scenes().findObject(objectName);
        if (!object) return false;
        std::string why;
        auto point = PlayerInput::tapPoint(*object, why);
        if (!point) return false;
        input_->press(*point);
        app_->step();
        input_->release();
        app_->step();
        return true;
    }

  private:
    void begin() {
        app_.loadScene(0);
        input_ = std::make_unique<PlayerInput>(app_->input());
        app_->step();
    }

    TestEngine app_;
    std::unique_ptr<PlayerInput> input_;
};

}  // namespace kktest
