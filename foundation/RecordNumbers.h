#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace Kestrune::Core {

// A whole number inside a saved record (a damaged or edited save may hold anything there): an
// int, or the JSON library's type error naming the field, which the loaders turn into a warning
// and the default. Never through get<int>(), which wraps 2^40 round and is undefined for 1e20.
inline int RecordInt(const nlohmann::json& v, const std::string& field) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
        return static_cast<int>(v.get<std::uint64_t>());
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= kMin &&
        v.get<std::int64_t>() <= kMax)
        return static_cast<int>(v.get<std::int64_t>());
    throw nlohmann::json::type_error::create(
        302, field + " must be a whole number from -2147483648 to 2147483647", &v);
}

}  // namespace Kestrune::Core
