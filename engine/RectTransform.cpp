/*
 * Places and measures widgets inside their parent's rectangle, or the screen's when they have no
 * parent. Anchors, given as fractions of the parent, are reduced to one reference point in the
 * parent's space, and appliedRef_ remembers the point the local position was last matched to.
 * sync() moves the object by however far that point has shifted since, so code that reads or sets
 * a position calls it first. Sizes are worked out on demand up the parent chain, and the corner
 * and hit-test queries combine rect() with the object's world matrix.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/Platform.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

namespace platform {

namespace {

glm::vec2 screenSize() {
    // Without a screen service a fixed portrait size stands in; otherwise each side is at least 1,
    // so layout never divides up an empty screen.
    if (!services().screen) return {540.0f, 960.0f};
    return {float(std::max(1, screen().width())), float(std::max(1, screen().height()))};
}

// The root screen-space canvas on this very object, if any: its rectangle is the screen's.
const Canvas* rootCanvasOn(const SceneObject& o) {
    if (!o.mayHoldCanvas()) return nullptr;
    const Canvas* c = o.getComponent<Canvas>();
    return c && c->isScreenSpace() && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

void RectTransform::setAnchorMin(glm::vec2 a) {
    if (a == anchorMin_) return;
    // Settles any pending parent change under the old anchors; the second sync() then moves the
    // object by the anchor change alone, which leaves the anchored position as it was.
    sync();
    markLayoutChanged();
    anchorMin_ = a;
    sync();
}

void RectTransform::setAnchorMax(glm::vec2 a) {
    if (a == anchorMax_) return;
    sync();
    markLayoutChanged();
    anchorMax_ = a;
    sync();
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    // Both anchors change between one pair of syncs, giving a single shift: in a parent 200 wide,
    // taking both x anchors from 0.5 to 1 adds 100 to the local x.
    sync();
    markLayoutChanged();
    anchorMin_ = min;
    anchorMax_ = max;
    sync();
}

void RectTransform::setPivot(glm::vec2 p) {
    if (p == pivot_) return;
    // The pivot moves the reference point only where the anchors are apart. Where they coincide
    // the object stays put and its rectangle shifts around it.
    sync();
    markLayoutChanged();
    pivot_ = p;
    sync();
}

glm::vec2 RectTransform::anchoredPosition() const {
    if (!hasObject()) return {};
    sync();
    return glm::vec2(object().localPosition()) - appliedRef_;
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
    if (!hasObject()) return;
    sync();
    glm::vec3 lp = object().localPosition();
    lp.x = appliedRef_.x + p.x;
    lp.y = appliedRef_.y + p.y;
    object().setLocalPosition(lp);
}

void RectTransform::stretchToParent() {
    // Anchors go first because they move the point that the last call places the object on. With
    // no size delta and no offset, the lower corner is that point minus pivot times size, which is
    // the parent's lower corner for any pivot.
    setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    setSizeDelta({0.0f, 0.0f});
    setAnchoredPosition({0.0f, 0.0f});
}

glm::vec2 RectTransform::parentSize() const {
    const SceneObject* parent = hasObject() ? object().parent() : nullptr;
    if (!parent) return screenSize();
    if (const Canvas* c = rootCanvasOn(*parent)) return c->canvasSize();
    if (const RectTransform* rt = parent->getComponent<RectTransform>()) return rt->size();
    // A parent that is not a widget has no extent, so every anchor falls on its origin.
    return {0.0f, 0.0f};
}

glm::vec2 RectTransform::anchorReference() const {
    const SceneObject* parent = hasObject() ? object().parent() : nullptr;
    const glm::vec2 ps = parentSize();
    glm::vec2 parentMin(0.0f);  // a root widget's parent is the screen, origin bottom-left
    if (parent) {
        glm::vec2 parentPivot(0.5f);
        if (!rootCanvasOn(*parent))
            if (const RectTransform* rt = parent->getComponent<RectTransform>())
                parentPivot = rt->pivot();
        parentMin = -parentPivot * ps;
    }
    // With a parent 200 wide and its pivot at 0.5, parentMin.x is -100; anchors 0.25 and 0.75 with
    // pivot 0.5 give -100 + 200 * 0.5 = 0.
    return parentMin + ps * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::sync() const {
    if (!hasObject() || rootCanvasOn(object())) return;  // the canvas places itself
    const SceneObject* parent = object().parent();
    // Lay out a root canvas parent first, so widgets placed while a scene is being built (before
    // the canvas' own creation step) already sit on the screen.
    if (parent)
        if (const Canvas* c = rootCanvasOn(*parent)) const_cast<Canvas*>(c)->layout();
    const glm::vec2 ref = anchorReference();
    if (!refValid_ || appliedParent_ != parent) {
        // New here (or moved to another parent): the object's current place is the truth.
        appliedRef_ = ref;
        appliedParent_ = parent;
        refValid_ = true;
        return;
    }
    if (ref == appliedRef_) return;
    // Adding the difference keeps the widget's offset from its anchors, and z is left alone.
    glm::vec3 lp = object().localPosition();
    lp.x += ref.x - appliedRef_.x;
    lp.y += ref.y - appliedRef_.y;
    object().setLocalPosition(lp);
    appliedRef_ = ref;
}

// Anchors that are apart stretch with the parent: 0 to 1 under a width of 200 with a size delta of
// -20 gives 180. While pass_ is nonzero the result is remembered for that pass, sparing repeated
// walks up the parents.
glm::vec2 RectTransform::size() const {
    if (pass_ != 0 && sizePass_ == pass_) return sizeMemo_;
    glm::vec2 s;
    if (const Canvas* c = hasObject() ? rootCanvasOn(object()) : nullptr)
        s = c->canvasSize();
    else
        s = sizeDelta_ + (anchorMax_ - anchorMin_) * parentSize();
    if (pass_ != 0) {
        sizePass_ = pass_;
        sizeMemo_ = s;
    }
    return s;
}

Rect RectTransform::rect() const {
    const glm::vec2 s = size();
    // A root canvas is measured around its centre whatever its own pivot says, matching the 0.5
    // that anchorReference() assumes for it.
    const glm::vec2 p = hasObject() && rootCanvasOn(object()) ? glm::vec2(0.5f) : pivot_;
    return Rect{-p.x * s.x, -p.y * s.y, s.x, s.y};
}

void RectTransform::worldCorners(glm::vec3 out[4]) const {
    sync();
    const Rect r = rect();
    // Corner order is lower left, upper left, upper right, lower right.
    const glm::vec3 local[4] = {{r.xMin(), r.yMin(), 0.0f},
                                {r.xMin(), r.yMax(), 0.0f},
                                {r.xMax(), r.yMax(), 0.0f},
                                {r.xMax(), r.yMin(), 0.0f}};
    if (!hasObject()) {
        for (int i = 0; i < 4; ++i) out[i] = local[i];
        return;
    }
    const glm::mat4 m = object().localToWorld();
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(local[i], 1.0f));
}

// Gives the upright box around the four corners, so for a turned widget it is larger than the
// widget itself.
Rect RectTransform::screenRect() const {
    glm::vec3 c[4];
    worldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, glm::vec2(c[i]));
        hi = glm::max(hi, glm::vec2(c[i]));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Takes the point back into local space instead of testing screenRect(), so a turned widget is hit
// only within its own outline.
bool RectTransform::containsScreenPoint(glm::vec2 p) const {
    if (!hasObject()) return false;
    sync();
    const glm::mat4 m = object().localToWorld();
    // Solve in the widget's own plane: the 2D part of its world matrix.
    const glm::mat2 m2{glm::vec2(m[0]), glm::vec2(m[1])};
    const float det = glm::determinant(m2);
    if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing
    const glm::vec2 local = glm::inverse(m2) * (p - glm::vec2(m[3]));
    return rect().contains(local);
}

RectTransform* RectTransform::parentRect() const {
    const SceneObject* parent = hasObject() ? object().parent() : nullptr;
    return parent ? parent->getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    // Each canvas met on the way up replaces the one before, so the outermost wins, not the
    // nearest.
    Canvas* found = nullptr;
    for (const SceneObject* o = hasObject() ? &object() : nullptr; o; o = o->parent())
        if (Canvas* c = o->mayHoldCanvas() ? o->getComponent<Canvas>() : nullptr) found = c;
    return found;
}

std::string RectTransform::describe() const {
    const Rect r = screenRect();
    return fmt::format("rect ({:g}, {:g}) {:g}x{:g}", std::round(r.x * 10.0f) / 10.0f,
                       std::round(r.y * 10.0f) / 10.0f, std::round(r.width * 10.0f) / 10.0f,
                       std::round(r.height * 10.0f) / 10.0f);
}

}  // namespace platform
