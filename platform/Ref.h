#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/Object.h"

namespace platform {

// Non-owning handle to a scene object or component. It reads as absent (null) once the
// target has been destroyed at the end of a frame, so the game never touches freed memory.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : p_(p), raw_(p.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : p_(other.weak()), raw_(other.raw_) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const std::shared_ptr<U>& p) : p_(std::shared_ptr<T>(p)), raw_(p.get()) {}

    // The target, or nullptr when it is gone. The scene keeps it alive until the end of the
    // frame in which it is destroyed, so the pointer is valid for the current step. The scene
    // lives on one thread, so a target that has not expired is alive: no lock (two atomic
    // counts changed per read) is needed to read it.
    T* get() const {
        if (!raw_ || p_.expired() || static_cast<const Object*>(raw_)->isDestroyed())
            return nullptr;
        return raw_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    std::shared_ptr<T> lock() const {
        auto s = p_.lock();
        if (!s || static_cast<const Object*>(s.get())->isDestroyed()) return nullptr;
        return s;
    }
    const std::weak_ptr<T>& weak() const { return p_; }
    void reset() {
        p_.reset();
        raw_ = nullptr;
    }

    // Identity comparison: two handles are equal when they were made from the same target.
    bool sameAs(const Ref& o) const { return !p_.owner_before(o.p_) && !o.p_.owner_before(p_); }
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.sameAs(b) || (!a.get() && !b.get());  // two absent handles compare equal
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    template <class U>
    Ref<U> as() const {
        return Ref<U>(std::dynamic_pointer_cast<U>(p_.lock()));
    }

  private:
    template <class U>
    friend class Ref;

    std::weak_ptr<T> p_;
    T* raw_ = nullptr;  // what p_ points at, read only while p_ has not expired
};

template <class U, class T>
Ref<U> refCast(const Ref<T>& r) {
    return r.template as<U>();
}

}  // namespace platform
