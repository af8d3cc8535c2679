#pragma once

#include "foundation/SingletonBase.h"

namespace Kestrune::Core {

// Base of a manager reached from anywhere through T::I(). The instance is the one the loaded
// scenes already hold, or one made on demand; it lives and dies with its scene. Other
// components of class T are left alone and never returned while the bound one lives.
//     class Grid : public Kestrune::Core::Singleton<Grid> { ... };
template <class T>
using Singleton = SingletonBase<T, false>;

}  // namespace Kestrune::Core
