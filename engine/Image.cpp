/*
 * Keeps an image's fill amount within 0 to 1 and builds its short text description.
 */
#include <fmt/format.h>

#include <algorithm>

#include "platform/Widgets.h"

namespace platform {

void Image::setFillAmount(float f) {
    fillAmount_ = std::clamp(f, 0.0f, 1.0f);
}

std::string Image::describe() const {
    std::string d = sprite_.empty() ? std::string("colour") : "sprite " + sprite_;
    // Full alpha and an unused fill are left out; a half-transparent sprite ends in " alpha 0.5".
    if (alpha() < 1.0f) d += fmt::format(" alpha {:.2g}", alpha());
    if (fillMethod_ != ImageFill::None) d += fmt::format(" fill {:.2g}", fillAmount_);
    return d;
}

}  // namespace platform
