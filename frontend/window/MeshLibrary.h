#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/window/GpuMesh.h"

// The GPU meshes by name, made on first use from MeshFactory (an unknown name shares the cube),
// and the instance buffer their copies are drawn from.
class MeshLibrary {
  public:
    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    const GpuMesh& get(const std::string& name);
    // Streams the copies to draw next into the instance buffer.
    void upload(const std::vector<GpuMesh::Instance>& instances);

  private:
    GLuint instances_ = 0;
    std::map<std::string, std::unique_ptr<GpuMesh>> owned_;  // by the name the factory knows
    std::map<std::string, const GpuMesh*> byName_;           // every name asked for
};
