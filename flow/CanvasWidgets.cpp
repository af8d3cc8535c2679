/*
 * Builds UI objects under a given parent. element makes a UI-layer object with a fixed-size
 * RectTransform, label and button build on top of it, and stretched makes one that follows its
 * parent's size instead. A call creates new objects and returns a reference to the object or
 * widget, so the caller can go on configuring it.
 */
#include "flow/CanvasWidgets.h"

#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace CanvasWidgets {

using platform::SceneObject;

SceneObject& element(SceneObject& parent, const std::string& name, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size) {
    platform::Ref<SceneObject> obj = platform::scenes().createObject(name);
    obj->setLayer(platform::Layers::kUI);
    obj->setParent(&parent, false);
    auto& rect = obj->addComponent<platform::RectTransform>();
    // Both corners share one anchor point, so the size delta is the element's whole size and does
    // not change when the parent is resized.
    rect.setAnchors(anchor, anchor);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return *obj;
}

SceneObject& stretched(SceneObject& parent, const std::string& name) {
    platform::Ref<SceneObject> obj = platform::scenes().createObject(name);
    obj->setLayer(platform::Layers::kUI);
    obj->setParent(&parent, false);
    obj->addComponent<platform::RectTransform>().stretchToParent();
    return *obj;
}

platform::Label& label(SceneObject& parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, const std::string& text, glm::vec4 color,
                       float fontSize, platform::TextAlignment align) {
    auto& l = element(parent, name, anchor, position, size).addComponent<platform::Label>(text);
    l.setColor(color);
    l.setFontSize(fontSize);
    l.setAlignment(align);
    l.setBold(true);
    return l;
}

platform::Button& button(SceneObject& parent, const std::string& name,
                         const PanelsContent::ButtonLook& look) {
    SceneObject& obj = element(parent, name, look.anchor, look.position, look.size);
    obj.addComponent<platform::Image>("", look.color);
    auto& b = obj.addComponent<platform::Button>();
    // The caption box is as large as the button and anchored at its middle, so textOffset is a
    // shift from the centre and {0, 0} keeps the text centred.
    label(obj, "Text", {0.5f, 0.5f}, look.textOffset, look.size, look.text, look.textColor,
          look.fontSize);
    return b;
}

}  // namespace CanvasWidgets
