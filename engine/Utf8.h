#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Text that came from outside (files, command lines, scripts) checked before it reaches a log
// line, a message or a JSON document, which only take UTF-8.
struct Utf8 {
    // Offset of the first byte that does not belong to a well-formed UTF-8 sequence; npos when
    // the whole text is well formed.
    static std::size_t firstInvalid(std::string_view text);
    static bool valid(std::string_view text) {
        return firstInvalid(text) == std::string_view::npos;
    }
    // The text with every ill-formed byte replaced by U+FFFD.
    static std::string repaired(std::string_view text);
    // The text as a message quotes it: repaired, control characters but the tab written as
    // \xHH, cut on a character boundary to at most `limit` bytes as written, with the number of
    // bytes left out when it was longer: messages quote a line, never a whole file.
    static std::string excerpt(std::string_view text, std::size_t limit = 200);
};

}  // namespace engine
