/*
 * Splits a factory mesh, whose parts index one common vertex array, into parts that own their
 * vertices, and caches the result. One map owns the meshes and the other remembers the answer for
 * each requested name, so a repeated request costs a single lookup.
 */
#include "frontend/window/MeshLibrary.h"

#include <unordered_map>

#include "frontend/window/MeshFactory.h"

namespace {

std::unique_ptr<MeshLibrary::Mesh> split(const MeshData& data) {
    auto mesh = std::make_unique<MeshLibrary::Mesh>();
    for (const MeshData::Part& p : data.parts) {
        MeshLibrary::Part part;
        part.info = p;
        std::unordered_map<std::uint32_t, std::uint32_t> local;
        for (std::uint32_t i = p.firstIndex; i < p.firstIndex + p.indexCount; ++i) {
            const std::uint32_t v = data.indices[i];
            // The size is read before the insertion, so a new vertex gets the position it is about
            // to take in `part.vertices`: indices 7, 9, 7 become 0, 1, 0.
            auto [it, fresh] = local.try_emplace(v, static_cast<std::uint32_t>(local.size()));
            if (fresh) part.vertices.push_back(data.vertices[v]);
            part.indices.push_back(it->second);
        }
        part.info.firstIndex = 0;
        mesh->parts.push_back(std::move(part));
    }
    return mesh;
}

}  // namespace

const MeshLibrary::Mesh& MeshLibrary::get(const std::string& name) {
    if (auto it = byName_.find(name); it != byName_.end()) return *it->second;
    const std::string key = MeshFactory::knows(name) ? name : "cube";
    auto owned = owned_.find(key);
    if (owned == owned_.end()) owned = owned_.emplace(key, split(MeshFactory::build(key))).first;
    byName_.emplace(name, owned->second.get());
    return *owned->second;
}
