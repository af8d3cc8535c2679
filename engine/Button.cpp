/*
 * Picks a button's colour from its state, finds the image on the same object and sums the button
 * up as text.
 */
#include <fmt/format.h>

#include "platform/SceneObject.h"
#include "platform/Widgets.h"

namespace platform {

// Being not interactable outranks being pressed, so a button switched off while held shows the
// disabled colour.
glm::vec4 Button::tint() const {
    if (!interactable_) return disabledColor_;
    if (pressed_) return pressedColor_;
    return normalColor_;
}

Image* Button::targetImage() const {
    return hasObject() ? object().getComponent<Image>() : nullptr;
}

std::string Button::describe() const {
    const size_t n = onClick.listenerCount();
    return fmt::format("{}, {} listener{}", interactable_ ? "interactable" : "not interactable", n,
                       n == 1 ? "" : "s");
}

}  // namespace platform
