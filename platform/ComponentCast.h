#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"

namespace platform {

// The component as a T, or nullptr: what dynamic_cast<T*> answers, without its cost on every
// lookup. Whether (and at which offset) a concrete component class is a T never changes, so
// each T keeps a small table from concrete class to answer, filled by one dynamic_cast per
// class. Lookups run every frame for every widget and key, and the casts' type-name compares
// were the largest cost of a frame.
template <class T>
T* componentCast(Component* c) {
    static_assert(std::is_base_of_v<Component, T> || std::is_polymorphic_v<T>);
    if (!c) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        struct Answer {
            const std::type_info* type;
            std::ptrdiff_t offset;  // from the Component to the T inside it
            bool isT;
        };
        thread_local std::vector<Answer> answers;
        const std::type_info* type = &typeid(*c);
        char* base = reinterpret_cast<char*>(c);
        for (const Answer& a : answers)
            if (a.type == type) return a.isT ? reinterpret_cast<T*>(base + a.offset) : nullptr;
        auto* t = dynamic_cast<std::remove_cv_t<T>*>(c);
        answers.push_back({type, t ? reinterpret_cast<char*>(t) - base : 0, t != nullptr});
        return t;
    }
}

template <class T>
const T* componentCast(const Component* c) {
    return componentCast<const T>(const_cast<Component*>(c));
}

}  // namespace platform
