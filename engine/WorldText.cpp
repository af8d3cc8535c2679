/*
 * Describes a text as its quoted string, adding the alpha only when below 1.
 */
#include <fmt/format.h>

#include "platform/Rendering.h"

namespace platform {

std::string WorldText::describe() const {
    std::string d = fmt::format("\"{}\"", text_);
    if (alpha() < 1.0f) d += fmt::format(" alpha {:.2g}", alpha());
    return d;
}

}  // namespace platform
