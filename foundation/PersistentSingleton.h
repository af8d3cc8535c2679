#pragma once

#include "foundation/SingletonBase.h"

namespace Kestrune::Core {

// Like Singleton<T>, for managers that must outlive scene loads: the instance is marked
// persistent the moment the accessor binds it (found or made). An instance that was already
// bound is not marked again. Its class-wide fields are its own, apart from Singleton<T>'s.
template <class T>
using PersistentSingleton = SingletonBase<T, true>;

}  // namespace Kestrune::Core
