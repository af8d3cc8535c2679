#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>

#include "foundation/SingletonAccess.h"
#include "foundation/SingletonRegistry.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Scenes.h"

namespace Kestrune::Core {

// The accessor behind Singleton<T> and PersistentSingleton<T>. Each concrete T has its own
// pair of class-wide fields per kind, so a persistent and a scene-bound base never share one.
// A persistent instance is marked to survive scene loads the moment the accessor binds it
// (found or made); one that was already bound is not marked again.
template <class T, bool Persistent>
class SingletonBase : public platform::Component {
  public:
    // The current instance, found or made on demand. Never absent.
    static T& I() {
        RegisterInit();
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!m_Instance) {
            SingletonAccess::Bind<T>(m_Instance);
            MarkPersistent();
        }
        return Current();
    }

    // The bound instance, or one found in the loaded scenes (which becomes the bound one);
    // nullptr when there is none. Never creates: for callers that must not bring a manager
    // into being, such as teardown code.
    static T* Existing() {
        RegisterInit();
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!m_Instance) {
            m_Instance = SingletonAccess::FindInScene<T>();
            MarkPersistent();
        }
        return m_Instance.get();
    }

    // Stores `instance` as the current one, without the lock and without any test.
    static void SetInstance(T* instance) {
        RegisterInit();
        m_Instance = instance ? instance->template ref<T>() : platform::Ref<T>();
    }

    std::shared_ptr<platform::Component> clone() const override {
        return SingletonAccess::Clone<T>(static_cast<const T&>(*this));
    }

  protected:
    SingletonBase() = default;
    SingletonBase(const SingletonBase&) = default;

  private:
    static void Init() { m_Instance.reset(); }

    static void RegisterInit() {
        static const bool registered = (SingletonRegistry::Register(&SingletonBase::Init), true);
        (void)registered;
    }

    static void MarkPersistent() {
        if constexpr (Persistent) {
            if (T* bound = m_Instance.get()) platform::scenes().dontDestroyOnLoad(bound->object());
        }
    }

    static T& Current() {
        T* current = m_Instance.get();
        if (!current)
            throw std::logic_error(SingletonAccess::ClassName<T>() +
                                   " instance went missing while bound");
        return *current;
    }

    inline static std::recursive_mutex m_Lock;
    inline static platform::Ref<T> m_Instance;
};

}  // namespace Kestrune::Core
