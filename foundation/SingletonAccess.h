#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace Kestrune::Core {

// The find-or-create steps shared by Singleton<T> and PersistentSingleton<T>. Callers hold
// their class's lock around these.
class SingletonAccess {
  public:
    // The first active component of class T in the loaded scenes, or an absent handle.
    template <class T>
    static platform::Ref<T> FindInScene() {
        T* found = platform::scenes().findObjectOfType<T>();
        return found ? found->template ref<T>() : platform::Ref<T>();
    }

    // Fills an absent `slot`: the scene's own instance, else a new object carrying a new T and
    // named after T's full class name. The component is stored before the object is named, and
    // T's creation step runs inside the add, so a read of the accessor from there finds it.
    template <class T>
    static void Bind(platform::Ref<T>& slot) {
        slot = FindInScene<T>();
        if (slot) return;
        if constexpr (std::is_abstract_v<T>) {
            throw std::logic_error(
                ClassName<T>() +
                " cannot be created on demand because it is abstract; the scene must hold one");
        } else {
            platform::Ref<platform::SceneObject> object =
                platform::scenes().createObject("GameObject");
            T& added = object->template addComponent<T>();
            slot = added.template ref<T>();
            object->setName(added.typeName() + " (Singleton)");
        }
    }

    // T's full class name with "::" written as ".", as Component::typeName() gives it.
    template <class T>
    static std::string ClassName() {
        return platform::Component::className(typeid(T));
    }

    // The copy a scene template makes of a manager; abstract or uncopyable classes leave it to
    // their concrete subclasses (platform::Cloneable<Concrete, Abstract>).
    template <class T>
    static std::shared_ptr<platform::Component> Clone(const T& original) {
        if constexpr (std::is_abstract_v<T> || !std::is_copy_constructible_v<T>) {
            (void)original;
            return nullptr;
        } else {
            return std::make_shared<T>(original);
        }
    }
};

}  // namespace Kestrune::Core
