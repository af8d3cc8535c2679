#pragma once

#include <string>
#include <vector>

#include "frontend/window/MeshData.h"

// The game's meshes, made in code by name. Most are modelled at the size the game's scene
// gives them (a key is 0.8 x 0.25 x 0.55) and stored divided by that size, so an object
// scaled to it shows round corners that stay round; the others are in world units.
// An unknown name gives the cube.
class MeshFactory {
  public:
    static MeshData build(const std::string& name);
    static bool knows(const std::string& name);
    static const std::vector<std::string>& names();
};
