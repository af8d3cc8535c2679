/*
 * Sizes and places a root screen-space canvas so that one canvas unit covers scaleFactor() pixels.
 * The scale is either a constant or comes from comparing the screen with a reference resolution,
 * and layout() writes it to the object's transform and rect. The setters only mark the layout as
 * changed, while awake and onEnable also run layout(). Nested and world-space canvases keep the
 * transform they have.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "platform/Platform.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

namespace platform {

namespace {

glm::vec2 screenPixels() {
    if (!services().screen) return {540.0f, 960.0f};
    return {float(std::max(1, screen().width())), float(std::max(1, screen().height()))};
}

}  // namespace

void Canvas::setReferenceResolution(glm::vec2 r) {
    // At least 1 on each axis, since scaleFactor() divides by it and takes a logarithm.
    referenceResolution_ = glm::max(r, glm::vec2(1.0f));
    RectTransform::markLayoutChanged();
}
void Canvas::setMatchWidthOrHeight(float m) {
    match_ = std::clamp(m, 0.0f, 1.0f);
    RectTransform::markLayoutChanged();
}
void Canvas::setConstantScaleFactor(float s) {
    constantScale_ = std::max(s, 1e-3f);
    RectTransform::markLayoutChanged();
}

float Canvas::scaleFactor() const {
    if (!isScreenSpace()) return 1.0f;
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return constantScale_;
    const glm::vec2 px = screenPixels();
    const float logW = std::log2(px.x / referenceResolution_.x);
    const float logH = std::log2(px.y / referenceResolution_.y);
    // Mixing logarithms lets a doubled width and a halved height cancel out. For a 540 x 960
    // reference on a 1080 x 960 screen, logW is 1 and logH is 0, so a match of 0.5 gives about
    // 1.41.
    return std::exp2(logW + (logH - logW) * match_);
}

glm::vec2 Canvas::canvasSize() const {
    if (isScreenSpace() && isRootCanvas()) return screenPixels() / scaleFactor();
    if (hasObject())
        if (auto* rt = object().getComponent<RectTransform>()) return rt->sizeDelta();
    return referenceResolution_;
}

// A canvas at any height above makes this one nested, not just one on the direct parent.
bool Canvas::isRootCanvas() const {
    if (!hasObject()) return true;
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        if (o->mayHoldCanvas() && o->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::layout() {
    if (!hasObject() || !isScreenSpace() || !isRootCanvas()) return;
    SceneObject& o = object();
    const glm::vec2 px = screenPixels();
    const float s = scaleFactor();
    // World units are pixels here: centred at half the screen with a centred pivot, the canvas
    // spans 0 to px.
    o.setPosition({px.x * 0.5f, px.y * 0.5f, 0.0f});
    o.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 parentScale = o.parent() ? o.parent()->lossyScale() : glm::vec3(1.0f);
    // Cancels the parent's scale so that the canvas ends up at s: with s 3 under a parent scaled
    // by 2, the local scale is 1.5. The floor avoids dividing by a zero scale.
    o.setLocalScale(glm::vec3(s, s, 1.0f) / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)));
    if (auto* rt = o.getComponent<RectTransform>()) {
        rt->setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt->setPivot({0.5f, 0.5f});
        rt->setSizeDelta(px / s);
    }
}

std::string Canvas::describe() const {
    return fmt::format("{} sort {} scale {:g}{}", isScreenSpace() ? "screen" : "world", sortOrder_,
                       scaleFactor(), enabled() ? "" : " disabled");
}

void Canvas::awake() {
    // The rect has to exist before layout(), which sets its size only if it finds one.
    if (!object().getComponent<RectTransform>()) object().addComponent<RectTransform>();
    layout();
}

void Canvas::onEnable() {
    engine::ComponentRegistry<Canvas>::instance().add(*this);
    RectTransform::markLayoutChanged();
    layout();
}

void Canvas::onDisable() {
    engine::ComponentRegistry<Canvas>::instance().remove(*this);
    RectTransform::markLayoutChanged();
}

}  // namespace platform
