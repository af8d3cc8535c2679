#pragma once

#include <memory>
#include <mutex>

#include "foundation/SingletonAccess.h"
#include "foundation/SingletonRegistry.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Scenes.h"

namespace Kestrune::Core {

// Like Singleton<T>, for managers that must outlive scene loads: the instance is marked
// persistent the moment the accessor binds it (found or made). An instance that was already
// bound is not marked again. Its class-wide fields are its own, apart from Singleton<T>'s.
template <class T>
class PersistentSingleton : public platform::Component {
  public:
    static T& I() {
        RegisterInit();
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!m_Instance) {
            SingletonAccess::Bind<T>(m_Instance);
            MarkPersistent();
        }
        return Current();
    }

    // As Singleton<T>::Existing(): never creates; an instance found here is bound and marked.
    static T* Existing() {
        RegisterInit();
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!m_Instance) {
            m_Instance = SingletonAccess::FindInScene<T>();
            if (m_Instance) MarkPersistent();
        }
        return m_Instance.get();
    }

    static void SetInstance(T* instance) {
        RegisterInit();
        m_Instance = instance ? instance->template ref<T>() : platform::Ref<T>();
    }

    std::shared_ptr<platform::Component> clone() const override {
        return SingletonAccess::Clone<T>(static_cast<const T&>(*this));
    }

  protected:
    PersistentSingleton() = default;
    PersistentSingleton(const PersistentSingleton&) = default;

  private:
    static void Init() { m_Instance.reset(); }

    static void RegisterInit() {
        static const bool registered =
            (SingletonRegistry::Register(&PersistentSingleton::Init), true);
        (void)registered;
    }

    static void MarkPersistent() {
        if (T* bound = m_Instance.get()) platform::scenes().dontDestroyOnLoad(bound->object());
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
