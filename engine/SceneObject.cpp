/*
 * Keeps the scene tree: parents own children through shared pointers, children point back with
 * plain ones, and the host, when there is one, hears of reparenting, activation and new
 * components. Local position, rotation and scale are what is stored; world-space setters convert
 * into them through the parent. World matrices and the active state along the parent chain are
 * worked out on demand, cached per object and dropped down the tree on a change. Moves and
 * component changes that involve widgets also mark the screen layout as changed.
 */
#include "platform/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/Widgets.h"

namespace platform {

namespace {

// Widgets moving between trees change what the screen layout computes; keys and other world
// objects, which move between parents all the time, do not.
bool holdsWidgets(const SceneObject& o) {
    return o.getComponentInChildren<RectTransform>(true) != nullptr;
}

bool isLayoutComponent(Component& c) {
    return componentCast<RectTransform>(&c) || componentCast<Canvas>(&c);
}

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components and children are shared and may outlive this object, so their pointers back to it
    // are cleared.
    for (auto& c : components_) ComponentAccess::setOwner(*c, nullptr);
    for (auto& ch : children_) {
        ch->parent_ = nullptr;
        ch->parentChanged();
    }
}

bool SceneObject::activeInHierarchy() const {
    // An object outside a live scene counts as inactive even when its own flag and its parents'
    // are on.
    if (!host_ || isDestroyed()) return false;
    return chainActive();
}

bool SceneObject::chainActive() const {
    // A negative value means not worked out yet; 0 and 1 are cached answers.
    if (chainActive_ < 0) chainActive_ = activeSelf_ && (!parent_ || parent_->chainActive());
    return chainActive_ > 0;
}

void SceneObject::forgetChainActive() {
    chainActive_ = -1;
    // A child still at -1 can be skipped. An answer of 1 fills in every ancestor first, so below
    // such a child only a 0 can remain, settled by an object further down that is itself switched
    // off.
    for (auto& ch : children_)
        if (ch->chainActive_ >= 0) ch->forgetChainActive();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // The old state must be read before the flag changes. The host hears only of a real
    // difference: switching a child under an inactive parent changes its flag but notifies nobody.
    const bool before = activeInHierarchy();
    activeSelf_ = active;
    if (chainActive_ >= 0) forgetChainActive();
    const bool after = activeInHierarchy();
    if (host_ && before != after) host_->activeChanged(*this, after);
}

Ref<SceneObject> SceneObject::parentRef() const {
    return parent_ ? parent_->ref() : Ref<SceneObject>();
}

// Looks at direct children only and returns the first match, skipping those being destroyed.
SceneObject* SceneObject::findChild(const std::string& name) const {
    for (auto& ch : children_)
        if (ch->name_ == name && !ch->isDestroyed()) return ch.get();
    return nullptr;
}

int SceneObject::siblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    // A root also gives 0, so the result alone does not tell it from a first child.
    return 0;
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // refusing a cycle keeps the tree a tree
    if (holdsWidgets(*this)) RectTransform::markLayoutChanged();

    // The world pose is read while the old parent still applies; after the move it could no longer
    // be recovered.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    SceneObject* oldParent = parent_;

    // Leaving the old parent's list may drop the last owning pointer, so this one keeps the object
    // alive through the move.
    std::shared_ptr<SceneObject> self = shared_from_this();
    if (host_)
        host_->reparented(*this, parent);  // host moves ownership between root list and parents
    else {
        if (oldParent) oldParent->removeChild(this);
        if (parent) parent->insertChild(self);
    }
    parent_ = parent;
    parentChanged();

    // Without this step the local values stay as they are and the object moves with its new
    // parent's frame.
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally; the lower bound avoids
        // dividing by a zero parent scale.
        localScale_ = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
        transformChanged();
    }
    (void)oldParent;
}

void SceneObject::removeChild(SceneObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it != children_.end()) {
        if (holdsWidgets(**it)) RectTransform::markLayoutChanged();
        (*it)->parent_ = nullptr;
        (*it)->parentChanged();
        // Comes last, since it may free the child.
        children_.erase(it);
    }
}

void SceneObject::insertChild(std::shared_ptr<SceneObject> child) {
    if (holdsWidgets(*child)) RectTransform::markLayoutChanged();
    // The parent is set before the pointer is moved into the list, after which child is empty.
    child->parent_ = this;
    child->parentChanged();
    children_.push_back(std::move(child));
}

void SceneObject::eraseComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [c](const auto& p) { return p.get() == c; });
    if (it != components_.end()) {
        // The type checks and the owner reset need the component, so they come before the erase
        // that may free it.
        if (isLayoutComponent(**it)) RectTransform::markLayoutChanged();
        if (componentCast<Canvas>(it->get())) --canvases_;
        ComponentAccess::setOwner(**it, nullptr);
        components_.erase(it);
    }
}

void SceneObject::attachComponent(std::shared_ptr<Component> c) {
    if (isLayoutComponent(*c)) RectTransform::markLayoutChanged();
    if (componentCast<Canvas>(c.get())) ++canvases_;
    ComponentAccess::setOwner(*c, this);
    components_.push_back(c);
    // The host is told last, when the component already has its owner and its place in the list.
    if (host_) host_->componentAttached(*c);
}

void SceneObject::setHost(SceneHost* host) {
    host_ = host;
    for (auto& ch : children_) ch->setHost(host);
}

// Angles are derived from the quaternion and may differ from those set: a y of 120 reads back as
// 60 with x and z turned half a circle.
glm::vec3 SceneObject::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

void SceneObject::setLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = glm::quat(glm::radians(degrees));
    transformChanged();
}

glm::mat4 SceneObject::localToWorld() const {
    if (worldValid_) return world_;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorld() * m : m;
    worldValid_ = true;
    return world_;
}

glm::mat4 SceneObject::worldToLocal() const {
    // The inverse counts only while the matrix it came from is still valid.
    if (inverseValid_ && worldValid_) return worldInverse_;
    worldInverse_ = glm::inverse(localToWorld());
    inverseValid_ = true;
    return worldInverse_;
}

void SceneObject::forgetWorld() {
    worldValid_ = false;
    inverseValid_ = false;
    // Building a child's matrix validates its parents' first, so a child without a valid one has
    // no valid matrices below it to drop.
    for (auto& ch : children_)
        if (ch->worldValid_) ch->forgetWorld();
}

glm::vec3 SceneObject::position() const {
    return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f))
                   : localPosition_;
}

void SceneObject::setPosition(glm::vec3 world) {
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(world, 1.0f)) : world;
    transformChanged();
}

glm::quat SceneObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void SceneObject::setRotation(glm::quat world) {
    // Normalizing stops rounding errors from building up over repeated turns.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    transformChanged();
}

glm::vec3 SceneObject::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}

void SceneObject::setEulerAngles(glm::vec3 degrees) {
    setRotation(glm::quat(glm::radians(degrees)));
}

// Multiplies the scales axis by axis and ignores rotation: under a parent scaled (2, 1, 1), a
// child turned 90 degrees about z still reports (2, 1, 1), though its y axis is the stretched one.
glm::vec3 SceneObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 SceneObject::transformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneObject::inverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

}  // namespace platform
