#pragma once

#include <memory>
#include <mutex>

#include "foundation/SingletonAccess.h"
#include "foundation/SingletonRegistry.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace Kestrune::Core {

// Base of a manager reached from anywhere through T::I(). The instance is the one the loaded
// scenes already hold, or one made on demand; it lives and dies with its scene. Other
// components of class T are left alone and never returned while the bound one lives.
//     class Grid : public Kestrune::Core::Singleton<Grid> { ... };
template <class T>
class Singleton : public platform::Component {
  public:
    // The current instance, found or made on demand. Never absent.
    static T& I() {
        RegisterInit();
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!m_Instance) SingletonAccess::Bind<T>(m_Instance);
        return Current();
    }

    // The bound instance, or one found in the loaded scenes (which becomes the bound one);
    // nullptr when there is none. Never creates: for callers that must not bring a manager
    // into being, such as teardown code.
    static T* Existing() {
        RegisterInit();
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (!m_Instance) m_Instance = SingletonAccess::FindInScene<T>();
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
    Singleton() = default;
    Singleton(const Singleton&) = default;

  private:
    static void Init() { m_Instance.reset(); }

    static void RegisterInit() {
        static const bool registered = (SingletonRegistry::Register(&Singleton::Init), true);
        (void)registered;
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
