#pragma once

#include <cstddef>

namespace Kestrune::Core {

// The class-wide resets of every singleton class in use. Each Singleton<T> and
// PersistentSingleton<T> registers its Init here the first time it is touched, so the host can
// clear every stored instance when the application starts, before the first scene loads.
// Tests start many engines in one process and call it for each.
class SingletonRegistry {
  public:
    using ResetFunction = void (*)();

    // Adding the same function twice keeps one entry.
    static void Register(ResetFunction reset);
    static void ResetAll();
    static std::size_t Count();
};

// Run once at application start, before the first scene loads.
inline void ResetAllSingletons() {
    SingletonRegistry::ResetAll();
}

}  // namespace Kestrune::Core
