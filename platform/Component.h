#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Ref.h"

namespace platform {

class SceneObject;
class BoxCollider;
class Component;

// Maps the pieces of a template to their copies while a template is instantiated, so a
// copied component can point its handles at the copy's own children instead of the template's.
// Each piece is added once, all before the first lookup; a template has a few pieces and is
// copied often, so they sit in one sorted list rather than a node per piece.
class CloneMap {
  public:
    CloneMap() { entries_.reserve(16); }
    void add(const Object* from, std::shared_ptr<Object> to) {
        entries_.emplace_back(from, std::move(to));
        sorted_ = false;
    }
    template <class T>
    Ref<T> remap(const Ref<T>& r) const {
        T* p = r.get();
        if (!p) return r;
        const std::shared_ptr<Object>* copy = find(static_cast<const Object*>(p));
        if (!copy) return r;
        return Ref<T>(std::dynamic_pointer_cast<T>(*copy));
    }

  private:
    using Entry = std::pair<const Object*, std::shared_ptr<Object>>;
    const std::shared_ptr<Object>* find(const Object* from) const {
        if (!sorted_) {
            std::sort(entries_.begin(), entries_.end(),
                      [](const Entry& a, const Entry& b) { return a.first < b.first; });
            sorted_ = true;
        }
        auto it = std::lower_bound(entries_.begin(), entries_.end(), from,
                                   [](const Entry& e, const Object* key) { return e.first < key; });
        return it != entries_.end() && it->first == from ? &it->second : nullptr;
    }

    mutable std::vector<Entry> entries_;
    mutable bool sorted_ = true;
};

// A behaviour attached to one scene object. The engine calls the lifecycle moments below;
// every one of them defaults to doing nothing.
class Component : public Object, public std::enable_shared_from_this<Component> {
  public:
    ~Component() override = default;

    SceneObject& object() const { return *owner_; }
    Ref<SceneObject> objectRef() const;
    bool hasObject() const { return owner_ != nullptr; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

    template <class T>
    Ref<T> ref() {
        return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }

    // Requests destruction of this component at the end of the frame.
    void destroy();

    // Small number naming this component's concrete class, the same for every component of
    // that class in this run: lets a typed lookup answer from a table instead of a cast.
    std::size_t classIndex() const {
        if (classIndex_ == kNoClassIndex) classIndex_ = indexOfClass(typeid(*this));
        return classIndex_;
    }
    static std::size_t indexOfClass(const std::type_info& type);

    // Full class name of the concrete component with "::" written as ".", e.g.
    // "Managers.EventManager".
    std::string typeName() const { return className(typeid(*this)); }
    // The same form of name for any class.
    static std::string className(const std::type_info& type);
    // One short line for state dumps; components that matter for automation override it.
    virtual std::string describe() const { return {}; }

    // Which lifecycle moments this component's class overrides (ComponentHooks bits), so the
    // engine can leave out the frame step or the contact pairs of the many components that
    // ignore them. A class not made with Cloneable<> is taken to hear everything.
    virtual unsigned hooks() const { return kAllHooks; }
    static constexpr unsigned kHookUpdate = 1u;
    static constexpr unsigned kHookContacts = 2u;
    static constexpr unsigned kAllHooks = kHookUpdate | kHookContacts;

    // Deep copy for templates. Components made with Cloneable<> get this for free.
    virtual std::shared_ptr<Component> clone() const { return nullptr; }
    // Called on the copy after a whole template was copied, to re-point handles.
    virtual void onCloned(const CloneMap&) {}

    // Lifecycle moments.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDisable() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}
    virtual void onDestroy() {}
    virtual void onGUI() {}
    virtual void onTriggerEnter(BoxCollider& /*other*/) {}
    virtual void onTriggerExit(BoxCollider& /*other*/) {}
    virtual void onCollisionEnter(BoxCollider& /*other*/) {}
    virtual void onCollisionExit(BoxCollider& /*other*/) {}

  protected:
    Component() = default;
    // Copies carry the designer-set values only; the copy is unattached and not yet awoken.
    Component(const Component& o)
        : Object(o), std::enable_shared_from_this<Component>(), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;

  private:
    friend class ComponentAccess;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable ran and onDisable has not yet
    unsigned long long creationOrder_ = 0;
    static constexpr std::size_t kNoClassIndex = ~std::size_t{0};
    mutable std::size_t classIndex_ = kNoClassIndex;  // known at the first typed lookup
};

// Engine-side access to the lifecycle bookkeeping of a component.
class ComponentAccess {
  public:
    static void setOwner(Component& c, SceneObject* o) { c.owner_ = o; }
    static bool& awoken(Component& c) { return c.awoken_; }
    static bool& started(Component& c) { return c.started_; }
    static bool& enableNotified(Component& c) { return c.enableNotified_; }
    static unsigned long long& creationOrder(Component& c) { return c.creationOrder_; }
};

// Gives a component class its clone(): `class Key : public Cloneable<Key> { ... };`
template <class Derived, class Base = Component>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::shared_ptr<Component> clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
    unsigned hooks() const override {
        // A further subclass may override what Derived did not.
        if (typeid(*this) != typeid(Derived)) return Component::kAllHooks;
        return overriddenHooks();
    }

  private:
    static constexpr unsigned overriddenHooks() {
        unsigned h = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::update), void (Component::*)()>)
            h |= Component::kHookUpdate;
        using Contact = void (Component::*)(BoxCollider&);
        if constexpr (!std::is_same_v<decltype(&Derived::onTriggerEnter), Contact> ||
                      !std::is_same_v<decltype(&Derived::onTriggerExit), Contact> ||
                      !std::is_same_v<decltype(&Derived::onCollisionEnter), Contact> ||
                      !std::is_same_v<decltype(&Derived::onCollisionExit), Contact>)
            h |= Component::kHookContacts;
        return h;
    }
};

}  // namespace platform
