#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "flow/GameLevelData.h"

// The level templates of content/levels.json: per level a table top under the board and a
// few props around it.
struct LevelsContent {
    struct Prop {
        std::string mesh;  // a mesh the front end knows: "cube", "sphere", "cylinder" ...
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
        float yaw = 0.0f;  // degrees about the vertical axis
        glm::vec4 color{1.0f};
    };
    struct Level {
        std::string name;
        glm::vec4 tableColor{1.0f};
        glm::vec4 rimColor{1.0f};
        std::vector<Prop> props;
    };

    std::vector<Level> levels;

    // Reads content/<name>.json; a wrong file throws Kestrune::Core::ContentError naming the
    // file and field. At least one level is required.
    static LevelsContent Load(const std::string& name = "levels");

    // One template per level, in content order (kept outside the scene, copied on load).
    std::vector<GameLevelData> BuildTemplates() const;
};
