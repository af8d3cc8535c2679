/*
 * Keeps one process-wide table of 32 layer names and translates between names, indices and bit
 * masks. The built-in slots are filled on first use and cannot be renamed; registerLayer() names
 * the others, and later lookups read the same table.
 */
#include <array>
#include <cctype>
#include <string>

#include "platform/Physics.h"

namespace platform {

namespace {

std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[Layers::kDefault] = "Default";
        n[Layers::kTransparentFX] = "TransparentFX";
        n[Layers::kIgnoreRaycast] = "Ignore Raycast";
        n[Layers::kWater] = "Water";
        n[Layers::kUI] = "UI";
        return n;
    }();
    return names;
}

bool isBuiltIn(int layer) {
    return layer == Layers::kDefault || layer == Layers::kTransparentFX ||
           layer == Layers::kIgnoreRaycast || layer == Layers::kWater || layer == Layers::kUI;
}

}  // namespace

int Layers::nameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const auto& names = layerNames();
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return layerNames()[layer];
}

int Layers::mask(std::initializer_list<std::string_view> names) {
    int m = 0;
    for (auto n : names) m |= maskOf(nameToLayer(n));
    return m;
}

int Layers::mask(const std::vector<std::string>& names) {
    int m = 0;
    for (auto& n : names) m |= maskOf(nameToLayer(n));
    return m;
}

bool Layers::registerLayer(int layer, std::string name) {
    if (layer < 0 || layer >= 32 || isBuiltIn(layer) || name.empty()) return false;
    const int existing = nameToLayer(name);
    // Registering a name again on its own layer succeeds, and a new name for a registered layer
    // replaces the old one.
    if (existing >= 0 && existing != layer) return false;  // one name, one layer
    layerNames()[layer] = std::move(name);
    return true;
}

}  // namespace platform
