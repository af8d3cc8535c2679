#pragma once

#include <cstddef>
#include <type_traits>

#include "foundation/Singleton.h"
#include "platform/Delegate.h"

namespace Managers {

// Base of the managers that own one state value and announce every change of it.
// T is the concrete manager (or the abstract manager whose subclasses share one accessor and
// one change event); TStateType an int-valued enumeration whose value 0 is Init.
template <class T, class TStateType>
class ManagerBase : public Kestrune::Core::Singleton<T> {
    static_assert(std::is_enum_v<TStateType>, "the state is an enumeration");

  public:
    // Takes no arguments; a handler that needs the new state reads State from the manager.
    using OnStateChangeHandler = platform::Delegate<void()>;

    // The class-wide change event, one per T, shared by every instance and subclass of T.
    // Subscribe with `OnStateChange += OnStateChangeHandler(this, &UIManager::OnStateChanged);`
    // and unsubscribe with `-=` and a freshly made handler naming the same object and method.
    class StateChangeEvent {
      public:
        StateChangeEvent& operator+=(OnStateChangeHandler handler) {
            handlers_.add(std::move(handler));
            return *this;
        }
        // Removes the last subscribed equal handler; one that is not subscribed changes nothing.
        StateChangeEvent& operator-=(const OnStateChangeHandler& handler) {
            handlers_.remove(handler);
            return *this;
        }
        std::size_t size() const { return handlers_.size(); }

      private:
        friend class ManagerBase;
        platform::MulticastDelegate<void()> handlers_;
    };

    inline static StateChangeEvent OnStateChange;

    // Written directly, it changes the value without raising the event.
    TStateType State{};

    // Stores the state, then calls every handler once in subscription order, also when the
    // value did not change. A handler's exception reaches the caller with the state stored.
    virtual void SetState(TStateType newState) {
        State = newState;
        if (OnStateChange.handlers_.size() > 0) OnStateChange.handlers_.invoke();
    }

    ~ManagerBase() override = default;

  protected:
    ManagerBase() = default;
    ManagerBase(const ManagerBase&) = default;
};

}  // namespace Managers
