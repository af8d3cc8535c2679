/*
 * Walks a JSON document one dotted part at a time: find() cuts the path and step() descends one
 * level, returning a pointer into the same document, so nothing is copied and the result lives no
 * longer than the root.
 */
#include "frontend/headless/StatePath.h"

#include <charconv>
#include <string>

namespace {

const nlohmann::json* step(const nlohmann::json& node, std::string_view part) {
    if (node.is_object()) {
        auto it = node.find(std::string(part));
        return it == node.end() ? nullptr : &*it;
    }
    if (!node.is_array()) return nullptr;
    size_t index = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
    // Only a part that is a number to its last character is a position: "3" past the end gives
    // null, while "3rd" goes on to the name search.
    if (ec == std::errc() && end == part.data() + part.size())
        return index < node.size() ? &node[index] : nullptr;
    for (const auto& element : node) {
        if (!element.is_object()) continue;
        auto name = element.find("name");
        if (name != element.end() && name->is_string() &&
            name->get_ref<const std::string&>() == part)
            return &element;
    }
    return nullptr;
}

}  // namespace

const nlohmann::json* StatePath::find(const nlohmann::json& root, std::string_view path) {
    const nlohmann::json* node = &root;
    if (path.empty()) return node;
    size_t pos = 0;
    while (node) {
        size_t dot = path.find('.', pos);
        std::string_view part =
            path.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        if (part.empty()) return nullptr;  // "a..b" or a trailing dot
        node = step(*node, part);
        if (dot == std::string_view::npos) break;
        pos = dot + 1;
    }
    return node;
}
