/*
 * Manages a mesh renderer's first material and describes the mesh with its materials.
 */
#include <fmt/format.h>

#include "platform/Rendering.h"

namespace platform {

// With no materials, returns a shared default and adds no slot.
const Material& MeshRenderer::material() const {
    static const Material kWhite{};
    return materials_.empty() ? kWhite : materials_.front();
}

// Adds a default slot when there is none, so even reading through a non-const renderer can change
// the material count.
Material& MeshRenderer::material() {
    if (materials_.empty()) materials_.push_back(Material{});
    return materials_.front();
}

void MeshRenderer::setMaterial(Material m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_.front() = std::move(m);
}

std::string MeshRenderer::describe() const {
    std::string d = "mesh " + mesh_;
    for (size_t i = 0; i < materials_.size(); ++i)
        d += (i == 0 ? " materials " : ", ") + materials_[i].name;
    if (!enabled()) d += " hidden";
    return d;
}

}  // namespace platform
