#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "frontend/window/MeshData.h"

// The game's meshes, made in code by name. Most are modelled at the size the game's scene
// gives them (a key is 0.8 x 0.25 x 0.55) and stored divided by that size, so an object
// scaled to it shows round corners that stay round; the others are in world units.
// An unknown name gives the cube.
class MeshFactory {
  public:
    // The key's size in the scene, which its mesh is modelled at.
    static constexpr glm::vec3 kKeySize{1.1f, 0.25f, 0.55f};
    static constexpr int kMaxKeyTeeth = 3;
    // "key-<bow>-<teeth>": a key with a round, square, shield or hexagon bow and 1 to 3 teeth.
    static std::string keyMeshName(const std::string& bow, int teeth);
    // The plain "key" and every variant.
    static bool isKey(const std::string& name);
    static MeshData build(const std::string& name);
    static bool knows(const std::string& name);
    static const std::vector<std::string>& names();
};
