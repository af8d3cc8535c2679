#pragma once

#include <memory>
#include <string>

namespace platform {
class SceneObject;
}

// One level of asset mode: the decoration template copied under the level parent. The board
// is endless, so a level is its table and props.
struct GameLevelData {
    std::string name;
    std::shared_ptr<platform::SceneObject> levelTemplate;
};
