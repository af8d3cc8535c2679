/*
 * Builds a label's one-line description: its quoted text, plus alpha when below 1.
 */
#include <fmt/format.h>

#include <cmath>

#include "platform/Widgets.h"

namespace platform {

std::string Label::describe() const {
    std::string d = fmt::format("\"{}\"", text_);
    if (alpha() < 1.0f) d += fmt::format(" alpha {:.2g}", alpha());
    return d;
}

}  // namespace platform
