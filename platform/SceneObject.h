#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentCast.h"
#include "platform/Object.h"
#include "platform/Ref.h"

namespace platform {

class SceneHost;

// A node of the scene tree: name, active flag, transform, children and components.
// Rotations are Euler degrees at the interface (applied X, then Y, then Z) and a quaternion inside.
class SceneObject : public Object, public std::enable_shared_from_this<SceneObject> {
  public:
    explicit SceneObject(std::string name = "GameObject");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, every ancestor active, and part of a live scene (templates never are).
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool isLive() const { return host_ != nullptr; }
    bool isPersistent() const { return persistent_; }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    Ref<SceneObject> parentRef() const;
    size_t childCount() const { return children_.size(); }
    SceneObject& child(size_t i) const { return *children_.at(i); }
    Ref<SceneObject> childRef(size_t i) const { return Ref<SceneObject>(children_.at(i)); }
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* findChild(const std::string& name) const;  // direct children, first match
    // Moves this object under `parent` (nullptr = scene root). With worldPositionStays the world
    // placement is kept; otherwise the local values are kept.
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    Ref<SceneObject> ref() { return Ref<SceneObject>(shared_from_this()); }

    // Transform.
    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        transformChanged();
    }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(glm::quat q) {
        localRotation_ = glm::normalize(q);
        transformChanged();
    }
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s) {
        localScale_ = s;
        transformChanged();
    }

    glm::vec3 position() const;
    void setPosition(glm::vec3 world);
    glm::quat rotation() const;
    void setRotation(glm::quat world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    // Components. Adding one to a live, active object runs its creation step inside the call.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& r = *c;
        attachComponent(std::move(c));
        return r;
    }
    void attachComponent(std::shared_ptr<Component> c);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->isDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    Ref<T> getComponentRef() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->isDestroyed())
                return Ref<T>(std::shared_ptr<T>(c, t));
        return {};
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy() || !isLive())
            if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // False when no Canvas was ever attached here (or all were removed): the screen layout
    // asks every widget and its parent whether it is a canvas, and most are not.
    bool mayHoldCanvas() const { return canvases_ > 0; }

    // Engine hooks.
    SceneHost* host() const { return host_; }
    void setHost(SceneHost* host);  // recursive
    void setPersistentFlag(bool p) { persistent_ = p; }
    void removeChild(SceneObject* child);
    void insertChild(std::shared_ptr<SceneObject> child);
    void eraseComponent(Component* c);

  private:
    // The world matrix and its inverse are kept until this object or an ancestor moves: a
    // frame asks for them far more often than transforms change. A kept matrix has every
    // ancestor's kept too, so a stale one has only stale ones below it.
    void transformChanged() {
        if (worldValid_) forgetWorld();
    }
    void forgetWorld();
    // Whether this object and every ancestor are active themselves, kept the same way until
    // one of them is switched or the object moves to another parent: every component's frame
    // step and contact check asks.
    bool chainActive() const;
    void forgetChainActive();
    void parentChanged() {
        transformChanged();
        if (chainActive_ >= 0) forgetChainActive();
    }

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && isLive() && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool persistent_ = false;
    SceneObject* parent_ = nullptr;
    SceneHost* host_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    int canvases_ = 0;  // Canvas components among components_
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 worldInverse_{1.0f};
    mutable bool worldValid_ = false;
    mutable bool inverseValid_ = false;
    mutable signed char chainActive_ = -1;  // -1: not known
};

// What a live scene object needs from the scene runtime that holds it.
class SceneHost {
  public:
    virtual ~SceneHost() = default;
    virtual void componentAttached(Component& c) = 0;                // on a live object
    virtual void activeChanged(SceneObject& o, bool nowActive) = 0;  // hierarchy activity flipped
    virtual void componentEnabledChanged(Component& c, bool enabled) = 0;
    virtual void requestDestroy(Object& target) = 0;
    virtual void reparented(SceneObject& o, SceneObject* oldParent) = 0;
};

}  // namespace platform
