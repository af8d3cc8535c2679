#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/Component.h"

namespace platform {

// The component as a T, or nullptr: what dynamic_cast<T*> answers, without its cost on every
// lookup. Whether (and at which offset) a concrete component class is a T never changes, so
// each T keeps a table indexed by the concrete class' index, filled by one dynamic_cast per
// class (a class past the table's end is cast each time). Lookups run every frame for every widget
// and key, and the casts' type-name compares were the largest cost of a frame.
template <class T>
T* componentCast(Component* c) {
    static_assert(std::is_base_of_v<Component, T> || std::is_polymorphic_v<T>);
    if (!c) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        // Per thread, and plain zero-filled storage: a table with a destructor would register
        // it at its first use on each thread, which waits for the program loader's lock (held
        // for the whole graphics driver's load at start-up). An answer is 0 when not asked yet,
        // 1 when the class is no T, else the offset from the Component to the T inside it,
        // times four, plus two.
        constexpr std::size_t kClasses = 256;
        thread_local constinit std::int32_t answers[kClasses] = {};
        const std::size_t index = c->classIndex();
        char* base = reinterpret_cast<char*>(c);
        const std::int32_t answer = index < kClasses ? answers[index] : 0;
        if (answer == 1) return nullptr;
        if (answer != 0) return reinterpret_cast<T*>(base + (answer >> 2));
        auto* t = dynamic_cast<std::remove_cv_t<T>*>(c);
        if (index < kClasses)
            answers[index] =
                t ? static_cast<std::int32_t>((reinterpret_cast<char*>(t) - base) * 4 + 2) : 1;
        return t;
    }
}

template <class T>
const T* componentCast(const Component* c) {
    return componentCast<const T>(const_cast<Component*>(c));
}

}  // namespace platform
