/*
 * Builds each mesh on its first request and keeps it for the library's life, all sharing one
 * instance buffer that an upload overwrites.
 */
#include "frontend/window/MeshLibrary.h"

#include "frontend/window/MeshFactory.h"

MeshLibrary::MeshLibrary() {
    glGenBuffers(1, &instances_);
}

MeshLibrary::~MeshLibrary() {
    // The meshes were made with the instance buffer, so they go before it does.
    owned_.clear();
    glDeleteBuffers(1, &instances_);
}

const GpuMesh& MeshLibrary::get(const std::string& name) {
    if (auto it = byName_.find(name); it != byName_.end()) return *it->second;
    const std::string key = MeshFactory::knows(name) ? name : "cube";
    auto owned = owned_.find(key);
    if (owned == owned_.end())
        owned = owned_.emplace(key, std::make_unique<GpuMesh>(MeshFactory::build(key), instances_))
                    .first;
    // An unknown name is stored as another way to the cube, so its next lookup skips the factory.
    byName_.emplace(name, owned->second.get());
    return *owned->second;
}

void MeshLibrary::upload(const std::vector<GpuMesh::Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(instances.size() * sizeof(GpuMesh::Instance)),
                 instances.data(), GL_STREAM_DRAW);
}
