#pragma once

#include <glm/glm.hpp>
#include <string>

#include "flow/PanelsContent.h"
#include "platform/Widgets.h"

namespace platform {
class SceneObject;
}

// The screen-space pieces the playing screen's panels and the settings screen are built of,
// placed in canvas units.
namespace CanvasWidgets {

// An element under `parent`, placed relative to its anchor.
platform::SceneObject& element(platform::SceneObject& parent, const std::string& name,
                               glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// An element filling its parent.
platform::SceneObject& stretched(platform::SceneObject& parent, const std::string& name);
// A bold label on an element of its own.
platform::Label& label(platform::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, const std::string& text, glm::vec4 color,
                       float fontSize,
                       platform::TextAlignment align = platform::TextAlignment::MiddleCenter);
// A button of the look's colour with its caption on a child "Text".
platform::Button& button(platform::SceneObject& parent, const std::string& name,
                         const PanelsContent::ButtonLook& look);

}  // namespace CanvasWidgets
