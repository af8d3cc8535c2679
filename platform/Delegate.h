#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Object.h"

namespace platform {

template <class Signature>
class Delegate;

// A callback that knows what it calls. A delegate made from an object and one of its
// methods remembers both, so a second delegate built later from the same object and method
// compares equal to it: that is how a listener removes itself without keeping the original.
// Delegates made from a free function compare equal when they name the same function; those
// made from any other callable (lambdas) are equal only to copies of themselves.
//
// When the target is a scene component (anything with weak_from_this()), the delegate also
// keeps a weak handle to it: a call after the target was freed or destroyed does nothing
// instead of touching a dead object. A target bound before it was owned (from inside its
// constructor) is kept as a plain pointer.
template <class R, class... Args>
class Delegate<R(Args...)> {
    struct Callable {
        virtual ~Callable() = default;
        virtual R invoke(Args... args) const = 0;
        virtual bool equals(const Callable& other) const = 0;
    };

    template <class C, class M>
    struct MemberCall final : Callable {
        C* target;
        M method;
        std::weak_ptr<const void> alive;  // empty when the target was not shared-owned at bind time
        bool watched = false;

        MemberCall(C* t, M m) : target(t), method(m) {
            if constexpr (requires(C * c) { c->weak_from_this(); }) {
                std::weak_ptr<const void> w = static_cast<const C*>(t)->weak_from_this();
                if (!w.expired()) {
                    alive = std::move(w);
                    watched = true;
                }
            }
        }

        R invoke(Args... args) const override {
            std::shared_ptr<const void> keep;  // holds the target for the length of the call
            if (watched) {
                keep = alive.lock();
                bool gone = !keep;
                if constexpr (std::is_base_of_v<Object, C>)
                    gone = gone || static_cast<const Object*>(target)->isDestroyed();
                if (gone) {
                    if constexpr (std::is_void_v<R>)
                        return;
                    else
                        throw std::bad_function_call();  // nothing to answer with
                }
            }
            return (target->*method)(std::forward<Args>(args)...);
        }

        bool equals(const Callable& other) const override {
            auto* o = dynamic_cast<const MemberCall*>(&other);
            if (!o || o->method != method || o->target != target) return false;
            // Same address: when both know the owner, it must be the same owner (a freed
            // target's address may have been reused by a new object).
            if (watched && o->watched)
                return !alive.owner_before(o->alive) && !o->alive.owner_before(alive);
            return true;
        }
    };

    struct FunctionCall final : Callable {
        R (*fn)(Args...);
        explicit FunctionCall(R (*f)(Args...)) : fn(f) {}
        R invoke(Args... args) const override { return fn(std::forward<Args>(args)...); }
        bool equals(const Callable& other) const override {
            auto* o = dynamic_cast<const FunctionCall*>(&other);
            return o && o->fn == fn;
        }
    };

    template <class F>
    struct FunctorCall final : Callable {
        mutable F f;
        explicit FunctorCall(F fn) : f(std::move(fn)) {}
        R invoke(Args... args) const override {
            return std::invoke(f, std::forward<Args>(args)...);
        }
        bool equals(const Callable& other) const override { return this == &other; }
    };

  public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Object and method: `Delegate<void()>(this, &UIManager::OnStateChanged)`.
    template <class C, class B>
    requires std::is_base_of_v<B, C> Delegate(C* target, R (B::*method)(Args...))
        : call_(std::make_shared<MemberCall<B, R (B::*)(Args...)>>(static_cast<B*>(target),
                                                                   method)) {}
    template <class C, class B>
    requires std::is_base_of_v<B, C> Delegate(const C* target, R (B::*method)(Args...) const)
        : call_(std::make_shared<MemberCall<const B, R (B::*)(Args...) const>>(
              static_cast<const B*>(target), method)) {}

    // The same with the method as a template argument:
    // `Delegate<void()>::bind<&UIManager::OnStateChanged>(this)`.
    template <auto Method, class C>
    static Delegate bind(C* target) {
        return Delegate(target, Method);
    }

    Delegate(R (*fn)(Args...)) : call_(fn ? std::make_shared<FunctionCall>(fn) : nullptr) {}

    // Any other callable (lambdas): equal only to copies of this delegate.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
             !std::is_convertible_v<F, R (*)(Args...)> && std::is_invocable_r_v<R, F&, Args...>)
        Delegate(F&& f)
        : call_(std::make_shared<FunctorCall<std::decay_t<F>>>(std::forward<F>(f))) {}

    // Captureless lambdas also convert to function pointers; keep them identity-compared.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
             std::is_class_v<std::remove_cvref_t<F>> && std::is_convertible_v<F, R (*)(Args...)>)
        Delegate(F&& f)
        : call_(std::make_shared<FunctorCall<std::decay_t<F>>>(std::forward<F>(f))) {}

    R operator()(Args... args) const {
        if (!call_) throw std::bad_function_call();
        return call_->invoke(std::forward<Args>(args)...);
    }

    explicit operator bool() const { return call_ != nullptr; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.call_ == b.call_) return true;
        if (!a.call_ || !b.call_) return false;
        return a.call_->equals(*b.call_);
    }

  private:
    std::shared_ptr<const Callable> call_;
};

template <class Signature>
class MulticastDelegate;

// An ordered list of delegates called one after another. A call runs over a copy of the list
// taken when it begins, so a handler that adds or removes handlers changes the next call,
// not the running one. An exception from a handler ends the call there and reaches the caller.
template <class... Args>
class MulticastDelegate<void(Args...)> {
    static_assert((!std::is_rvalue_reference_v<Args> && ...),
                  "every handler receives the same arguments, so they cannot be moved from");

  public:
    using Handler = Delegate<void(Args...)>;

    void add(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }

    // Removes the most recently added handler equal to `handler`; false when there is none.
    bool remove(const Handler& handler) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == handler) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    void invoke(Args... args) const {
        if (handlers_.empty()) return;
        const std::vector<Handler> snapshot =
            handlers_;  // `this` may change or go away from here on
        for (const Handler& h : snapshot) h(args...);
    }
    void operator()(Args... args) const { invoke(args...); }

    MulticastDelegate& operator+=(Handler handler) {
        add(std::move(handler));
        return *this;
    }
    MulticastDelegate& operator-=(const Handler& handler) {
        remove(handler);
        return *this;
    }

    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }
    void clear() { handlers_.clear(); }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace platform
