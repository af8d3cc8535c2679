#pragma once

#include <memory>
#include <vector>

#include "platform/Ref.h"

namespace platform {
class SceneObject;
class Camera;
}  // namespace platform

class Grid;
class InputManager;
class KeySlot;

// What the board builder made that the rest of the game scene wires up.
struct BoardSceneParts {
    platform::Ref<Grid> grid;
    platform::Ref<InputManager> inputManager;
    std::vector<platform::Ref<KeySlot>> slots;           // board order
    std::shared_ptr<platform::SceneObject> keyTemplate;  // KeyGenerator::emptyKeyGo
    platform::Ref<platform::Camera> camera;              // tagged "MainCamera"
    platform::Ref<platform::SceneObject> board;          // parent of every slot
    platform::Ref<platform::SceneObject> ground;
};
