#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/window/MeshData.h"

// The meshes by name, made on first use from MeshFactory (an unknown name shares the cube). Each
// part keeps its own triangles with only the vertices they use, ready to be copied into a
// frame's MeshBatch.
class MeshLibrary {
  public:
    struct Part {
        MeshData::Part info;  // material, look and index count
        std::vector<MeshData::Vertex> vertices;
        std::vector<std::uint32_t> indices;  // into `vertices`
    };
    struct Mesh {
        std::vector<Part> parts;
    };

    const Mesh& get(const std::string& name);

  private:
    std::map<std::string, std::unique_ptr<Mesh>> owned_;  // by the name the factory knows
    std::map<std::string, const Mesh*> byName_;           // every name asked for
};
